#pragma once

#include <QString>

// Compares two texts as a person reads numbered texts: runs of digits compare by their value
// ("1.10" after "1.9", "007" equal to "7"), everything else character by character.
// Answers -1, 0 or 1.
int compareNumerically(const QString& left, const QString& right);
