#pragma once

#include "showlimits.h"

#include <QtGlobal>

// What a project may hold. The editor refuses an edit that would go beyond these and the project
// file reader cuts a file that does, so that whatever the editor saves it opens again whole. The
// slice and file size figures keep a project at its limits, opened or saved, within 512 MiB.
struct ProjectLimits
{
    int timelines = ShowLimits::MaxTimelines;
    // Contract indices are 8-bit per kind.
    int outputsPerTimeline = 256;
    // Slice numbers travel to the controller as 16-bit values: no timeline is longer.
    int slicesPerRow = ShowLimits::MaxSlices;
    // Every sliced output of a timeline holds one row of the timeline's length.
    qint64 slicesPerTimeline = 16LL * 16 * ShowLimits::MaxSlices;
    // 16 timelines of 16 rows at the longest length: 2 bytes and a bit each in memory, at most
    // 7 bytes each in the file.
    qint64 slicesPerProject = qint64(ShowLimits::MaxTimelines) * 16 * ShowLimits::MaxSlices;
    int commentsPerHolder = 256;
    // Characters of one comment's text.
    int commentLength = 2000;
    // Every timeline once, or one timeline as a weight up to that.
    int destinationsPerTransition = 16;

    // The document's shape, checked before anything is built: Qt's reader is quadratic in the
    // attributes of one element, and every element costs time. A file at every other limit,
    // with every slice and comment at its longest, stays below fileBytes.
    qint64 fileBytes = 192LL * 1024 * 1024;
    int depth = 32;
    int attributesPerElement = 64;
    qint64 elements = 1000000;

    // Log lines of one kind in one load; the rest are counted in one closing line.
    int complaintsPerKind = 10;

    // Milliseconds of the longest timeline.
    int longestRange() const { return slicesPerRow * ShowLimits::SliceMs; }

    // Process-wide; tests and the fuzzers lower them.
    static ProjectLimits &current();
};
