#pragma once

#include <QByteArray>

// Runs one fuzz input as a service answer; crashes and sanitizer reports are the findings.
void fuzzServiceAnswer(const QByteArray& input);
