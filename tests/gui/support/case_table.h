// A table of cases as rows of a Qt Test data function: each row carries its
// case's place in the table, and the test function takes the case back by it.
#pragma once

#include <cstddef>
#include <vector>

#include <QTest>

namespace tdtest {

// One row per case, named by the case's name, with its index in the "index" column.
template <class Case> void addCaseRows(const std::vector<Case>& cases) {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << static_cast<int>(i);
}

// The case of the row that runs now.
template <class Case> const Case& currentCase(const std::vector<Case>& cases) {
    QFETCH(int, index);
    return cases.at(static_cast<std::size_t>(index));
}

} // namespace tdtest
