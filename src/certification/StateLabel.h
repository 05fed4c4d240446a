#pragma once

class Label;
class QWidget;

// The red, centred state text of at most two lines under a certification photo.
Label* makeStateLabel(QWidget* parent);
