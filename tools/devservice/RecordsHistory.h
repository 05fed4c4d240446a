#pragma once

#include <QDate>

struct DemoPerson;

// Seeds a demo person's payment, grant and monthly reporting history up to `today`, as fits their
// role and the accounts they hold: a contributor has paid each year since joining, a pension
// recipient paid for fifteen years and now draws a monthly pension and reports every month.
void seedRecordHistory(DemoPerson& person, const QDate& today);
