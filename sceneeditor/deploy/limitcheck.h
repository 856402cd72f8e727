#pragma once

#include <QStringList>

class Project;

// Before a deployment: the servo tracks whose motion breaks their speed or acceleration limit,
// one line each, naming the timeline and the track, for the user to go on or cancel.
class LimitCheck
{
public:
    static QStringList warnings(const Project &project);
};
