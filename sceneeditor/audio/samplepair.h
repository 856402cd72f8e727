#pragma once

#include <QtGlobal>

// One decoded moment of a file, about one millisecond apart from the next.
struct SamplePair
{
    float left = 0.0f;
    float right = 0.0f;
};
Q_DECLARE_TYPEINFO(SamplePair, Q_PRIMITIVE_TYPE);
