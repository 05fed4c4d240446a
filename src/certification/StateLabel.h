#pragma once

class QLabel;
class QWidget;

// The red, centred state text of at most two lines under a certification photo.
QLabel* makeStateLabel(QWidget* parent);
