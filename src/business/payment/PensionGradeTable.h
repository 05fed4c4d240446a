#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The residents' pension grades with the government subsidy and the total credited for each, as the
// program fixes them. The three lists run in parallel and are held as written, not computed.
namespace PensionGradeTable {

const QStringList& grades();
const QStringList& subsidies();
const QStringList& totals();

// The subsidy and the total of a grade position; nothing outside the table.
struct Credit {
    QString subsidy;
    QString total;
};
std::optional<Credit> creditAt(qsizetype position);

} // namespace PensionGradeTable
