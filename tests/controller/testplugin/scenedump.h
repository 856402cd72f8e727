/*
 * Turns a scene into text by walking its timelines, and within each one first the transitions,
 * then the outputs. Values are written in a fixed order and types as plain numbers, so equal
 * content gives equal text. The walk follows raw pointers, so each of them must stay valid for the
 * whole call.
 */
#pragma once

// Everything of a contract scene as one line per record, so that two scenes compare as text.
// Built from the contract headers alone: the test plug-in and the tests use the same dump.
#include <vxoutputplugininterface/audiooutput.h>
#include <vxoutputplugininterface/digitaloutput.h>
#include <vxoutputplugininterface/rcservooutput.h>
#include <vxoutputplugininterface/scene.h>

#include <string>

inline std::string dumpScene(const VxOutputPluginInterface::Scene &scene)
{
    namespace Vx = VxOutputPluginInterface;
    std::string text;
    // Taking long long makes an 8-bit integer print as digits and not as a character. Each number
    // brings its own leading space.
    const auto number = [&text](long long value) {
        text += ' ' + std::to_string(value);
    };
    for (const Vx::Timeline *timeline : scene.timelines) {
        text += "timeline";
        number(timeline->length);
        text += '\n';
        // Type 1, trigger 0, delay 5 with destinations 2 and 3 reads " transition 1 0 5 to 2 3".
        for (const Vx::Transition *transition : timeline->transitions) {
            text += " transition";
            number(transition->type);
            number(transition->triggerIndex);
            number(transition->triggerDelay);
            text += " to";
            for (int i = 0; i < transition->destinationCount; ++i)
                number(transition->destinations[i]);
            text += '\n';
        }
        for (const Vx::Output *output : timeline->outputs) {
            text += " output";
            number(output->type);
            number(output->index);
            text += " '" + output->name + "'";
            switch (output->type) {
            case Vx::AUDIO: {
                // The cast is unchecked: type alone decides which output class is read.
                const auto *audio = static_cast<const Vx::AudioOutput *>(output);
                text += " '" + audio->file + "'";
                number(audio->startSlice);
                number(audio->endSlice);
                number(audio->volume);
                break;
            }
            case Vx::RCSERVO: {
                const auto *servo = static_cast<const Vx::RCServoOutput *>(output);
                number(servo->inverted);
                number(servo->min);
                number(servo->max);
                number(servo->neutral);
                text += " :";
                for (int i = 0; i < servo->count; ++i)
                    number(servo->values[i]);
                break;
            }
            // Any type other than AUDIO and RCSERVO is read as a DigitalOutput, so a new kind with
            // another layout needs its own case above.
            default: {
                const auto *row = static_cast<const Vx::DigitalOutput *>(output);
                text += " :";
                for (int i = 0; i < row->count; ++i)
                    number(row->values[i]);
                break;
            }
            }
            text += '\n';
        }
    }
    return text;
}
