/*
 * Gives the program one interface through which it reads what a controller offers, deploys a scene
 * to it and steers playback. Deployment and playback calls report their outcome as a PluginError.
 */
#pragma once

#include "output.h"
#include "progress.h"
#include "scene.h"
#include "trigger.h"
#include "types.h"

#include <string>
#include <vector>

namespace VxOutputPluginInterface {

// Owned by the plug-in. The slot order is the calling convention: new operations go at the end
// only.
class Controller
{
public:
    // Virtual because PluginBase deletes its controllers through this type.
    virtual ~Controller() = default;
    virtual const std::string &getId() = 0;
    virtual bool getOnline() = 0;
    virtual unsigned int getAudioSize() = 0;
    // Returned by reference, as are the outputs, the id and the image, so an implementation must
    // keep the object alive after the call.
    virtual const std::vector<Trigger> &getTriggers() = 0;
    virtual const std::vector<Output> &getOutputs() = 0;
    virtual const std::string &getImage() = 0;
    virtual PluginError sendScene(Scene *scene,
                                  bool sendAudio,
                                  bool forPlayback,
                                  Progress *progress)
            = 0;
    virtual PluginError playScene() = 0;
    virtual PluginError playTimeline(int index) = 0;
    virtual PluginError pause() = 0;
    virtual PluginError resume() = 0;
    virtual PluginError stop() = 0;
    virtual PluginError sendSimpleConfig(const std::string &ambientAudioPath,
                                         const std::string &scareAudioPath,
                                         int triggerDelay,
                                         Progress *progress)
            = 0;
};

} // namespace VxOutputPluginInterface
