#pragma once

// The undoable properties of the document, one id each: a step names what it changed by id, and
// the object applies it back through UndoTarget::applyProperty.
enum class PropertyId {
    OutputName,
    ServoMin,
    ServoMax,
    ServoInverted,
    ServoRange,
    ServoSpeedLimit,
    ServoAccelLimit,
    ServoKeys,
    AudioFile,
    AudioStartTime,
    AudioEndTime,
    AudioVolume,
    TimelineName,
    TimelineLength,
    TransitionDestinations,
    TransitionTriggerIndex,
    TransitionTriggerDelay,
    TransitionType,
    CommentText,
    CommentX,
    CommentY
};

// Whether undoing or redoing a change of it means sending the controller's audio again.
constexpr bool touchesAudio(PropertyId id)
{
    return id == PropertyId::AudioFile || id == PropertyId::AudioStartTime
           || id == PropertyId::AudioEndTime || id == PropertyId::AudioVolume;
}
