/*
 * Builds a digital SlicedOutput in memory from a list of values, owned by the caller.
 */
#pragma once

#include "outputs/slicedoutput.h"

#include <QList>

#include <memory>

// A digital output bound to no controller, holding the given row.
inline std::unique_ptr<SlicedOutput> makeOutput(const QList<int> &values)
{
    auto output = std::make_unique<SlicedOutput>(QStringLiteral("Digital 1"),
                                                 Output::DIGITAL,
                                                 0,
                                                 nullptr,
                                                 true,
                                                 nullptr);
    // Slices are appended in list order, so a value's index in the list is its slice index.
    for (int value : values)
        output->appendSlice(value, false);
    return output;
}
