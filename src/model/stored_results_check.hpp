#pragma once

#include "input/project.hpp"
#include "model/calculate.hpp"
#include "model/series_store.hpp"

#include <QByteArray>
#include <QStringList>
#include <memory>
#include <vector>

namespace quarvelix {

// The results an opened file held, until a calculation of their variants has confirmed or
// replaced them. Results that do not belong to their inputs (a file saved stale, changed by
// hand or by another program) are so put right and named once.
class StoredResults {
public:
    // Notes every column of a just opened project that holds results.
    void note(const Project& project);
    bool empty() const { return stored_.empty(); }
    bool holds(int column) const;
    void forget() { stored_.clear(); }

    // After a calculation: the names of the variants whose noted results it replaced by
    // different ones (or cleared). Every column the calculation replaced or cleared is settled
    // and forgotten; a column whose inputs were edited meanwhile is forgotten without a word.
    QStringList settle(const Project& project);

private:
    struct Stored {
        int column = 0;
        QByteArray inputs;
        QString identity;
        QStringList rows; // 31 to the last row of the grid
    };
    std::vector<Stored> stored_;
};

// Right after an open: the noted columns are calculated again, without a message and leaving
// the error list and the status line as they were. The engines may run on a worker thread
// between construction and finish; the names of the variants put right then come from
// StoredResults::settle.
class StoredResultsCheck {
public:
    StoredResultsCheck(Project& project, const StoredResults& stored);
    CalculationRun& calculation() { return calculation_; }
    void finish(Project& project, SeriesStore& store);

private:
    ErrorList errors_;
    QString status_;
    CalculationRun calculation_;
};

// "De opgeslagen uitkomsten van A, B horen niet bij de invoer en zijn opnieuw berekend"; after
// ten names "en N andere".
QString stored_results_message(const QStringList& variants);

} // namespace quarvelix
