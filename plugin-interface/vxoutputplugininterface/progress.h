#pragma once

namespace VxOutputPluginInterface {

// Lent by the program for one sendScene call. New operations go at the end only.
class Progress
{
public:
    virtual ~Progress() = default;
    virtual void setMaximum(int maximum) = 0;
    virtual void setValue(int value) = 0;
    virtual void setText(const char *text) = 0; // Latin-1
    virtual void finish() = 0;
    virtual bool isCancelled() = 0;
    virtual int increment() = 0;
    virtual void reset() = 0;
};

} // namespace VxOutputPluginInterface
