<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>AboutBox</name>
    <message>
        <source>About Zantiro Scene Editor</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AtomicFile</name>
    <message>
        <source>The disk is full.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AudioOutput</name>
    <message>
        <source>Audio File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to play the audio file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No sound output: %1 cannot be heard in this preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sound of %1 cannot play: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the player gave no reason</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AudioSyncThread</name>
    <message>
        <source>Sync to Audio</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BottomToolBar</name>
    <message>
        <source>New project (Ctrl+N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open project (Ctrl+O)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save project (Ctrl+S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a comment to the timeline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause (Space)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play (Space)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop and go back to the start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deploy Project</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Comment</name>
    <message>
        <source>Edit Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Comment</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommentHolder</name>
    <message>
        <source>Add Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Comment</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConfigController</name>
    <message>
        <source>Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Controller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Online</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeployThread</name>
    <message>
        <source>The deployment was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An audio file of the project does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The audio files do not fit into the controller&apos;s memory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The controller is not connected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The controller did not answer in time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An audio file of the project could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scene has more transitions than the controller can store. Nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A timeline is longer than the controller can play. Nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The controller could not keep the scene.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The controller reported error %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No controller is selected.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceBox</name>
    <message>
        <source>Show or hide these outputs</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceContent</name>
    <message>
        <source>%1 cells</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceLabel</name>
    <message>
        <source>Properties of this track</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DevicePropertiesAudio</name>
    <message>
        <source>File: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the audio file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select an audio file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bad Audio File</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DevicePropertiesBase</name>
    <message>
        <source>Configure Output</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DevicePropertiesContent</name>
    <message>
        <source>Name: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DevicePropertiesServo</name>
    <message>
        <source>Min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reverse RC Servo Direction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RC Servo Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max Speed °/s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max Accel °/s²</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Devices</name>
    <message>
        <source>Import CSV into Timeline...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Timeline as CSV...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import MIDI...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export MIDI...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExchangeProgressWindow</name>
    <message>
        <source>Reading File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GettingStartedWindow</name>
    <message>
        <source>Getting Started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KVTabViewStyle</name>
    <message>
        <source>Add a timeline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the earlier tabs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the later tabs</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LimitWarningQuestion</name>
    <message>
        <source>Deploy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some servo moves are beyond their speed or acceleration limits.
Deploy anyway?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoadingDialog</name>
    <message>
        <source>Loading scene...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainTabView</name>
    <message>
        <source>Scene</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MidiImportWindow</name>
    <message>
        <source>Import MIDI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The song lasts %1 (%2). Choose the output each note drives; a servo takes its angle from the velocity or from a controller.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make the timeline %1 long, as the song is</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MyController</name>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Controller</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NewProjectQuestion</name>
    <message>
        <source>New Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have not saved the current project.
Are you sure you want to start a new project?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OpenProjectQuestion</name>
    <message>
        <source>Open Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have not saved the current project.
Are you sure you want to open another project?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Output</name>
    <message>
        <source>Rename Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The controller %1 does not have an output that matches %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutputDevices</name>
    <message>
        <source>Output Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digital Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RC Servo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wireless Trigger</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutputKinds</name>
    <message>
        <source>Sync To Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digital Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digital</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RC Servo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RC Servo </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Servo Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linear Ramp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S Curve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sine Wave</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limit Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wireless Trigger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wireless</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OverwriteCutQuestion</name>
    <message>
        <source>Save Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This file holds more than the project kept when it was opened.
Saving over it loses the parts that were left out. Save over it anyway?
(Save As keeps the file as it is.)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlaybackMgr</name>
    <message>
        <source>The controller was disconnected; the preview stopped.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Project</name>
    <message>
        <source>A project cannot be opened while a deployment is running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not open %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not opened: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is larger than %1 MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a project file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds more than a project can. It was opened without:
- %2

Saving over the file loses these parts for good; Save As keeps it as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is damaged (line %2: %3). The project holds what could be read before that.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Timeline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Timeline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timeline &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The project could not be written as a valid project file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The project takes more than the %1 MB a project file may hold. Shorten long names or comments, or remove outputs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The project has no file name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProjectFileDialog</name>
    <message>
        <source>Zantiro Project (*.zpr)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>%1 is %2 long; the controller plays at most %3 slices of 50 ms (%4). Nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The trigger delay of %1, %2 ms, is beyond what the controller can wait: 0 to %3 ms. Nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 already has %2 outputs, as many as a timeline can hold.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot hold another output of %2 slices: a timeline holds at most %3 slices. Shorten it first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The project cannot hold another output of %1 slices: a project holds at most %2 slices. Shorten or remove timelines first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be longer than %2: the controller counts at most %3 slices of 50 ms.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be longer than %2: its %3 outputs would hold more than the %4 slices a project can hold.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are already %1 comments here, as many as a timeline or the scene can hold.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A comment holds at most %1 characters; the rest was left out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A transition leads to at most %1 timelines; %2 were asked for.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecoveryFile</name>
    <message>
        <source>Another running Scene Builder holds it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is larger than the %1 a copy may hold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The project could not be written as a valid project file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write the recovery copy: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 could not be made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its header is damaged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file of unsaved changes left by an earlier run could not be used and was kept in %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 files of unsaved changes left by an earlier run could not be used and were kept in %2:
%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsaved changes cannot be recovered while a deployment is running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The unsaved changes of %1 are being recovered by another running Scene Builder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is damaged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The unsaved changes of %1 could not be recovered: %2. The file was kept as %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the project in it could not be loaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These unsaved changes are being recovered by another running Scene Builder and were left to it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecoveryQuestion</name>
    <message>
        <source>Recover Unsaved Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecoveryText</name>
    <message>
        <source>The Scene Builder did not close properly. Recover the unsaved changes of %1 from %2?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Scene Builder did not close properly. Unsaved changes of %1 projects were kept. Choose the one to recover; the others stay for the next start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The project file was saved later, at %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScaleSlider</name>
    <message>
        <source>Fit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SceneLabel</name>
    <message>
        <source>Go to: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What follows this timeline</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScrollBarH</name>
    <message>
        <source>Scroll back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scroll on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scroll position</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServoContent</name>
    <message>
        <source>Move Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ramp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S-Curve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sine</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServoHoverSlider</name>
    <message>
        <source>Move Servo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServoOutput</name>
    <message>
        <source>Servo Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limit Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync To Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Servo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServoSyncWindow</name>
    <message>
        <source>Sync to Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level °</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gain %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attenuation %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attack ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Release ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SignalHandler</name>
    <message>
        <source>Exit Zantiro Scene Builder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The project has unsaved changes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save them before exiting?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Don&apos;t Save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SineFrequencyWindow</name>
    <message>
        <source>Sine Frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SlicedContent</name>
    <message>
        <source>Add Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paint</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SlicedOutput</name>
    <message>
        <source>Set Slices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste Slices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle Slices</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SliderSpinWindow</name>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StepButton</name>
    <message>
        <source>Decrease</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Increase</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SyncToAudioWindow</name>
    <message>
        <source>Sync to Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio Threshold %</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TechnicalSupportWindow</name>
    <message>
        <source>Copied to the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The clipboard did not take the text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Technical Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TestPanel</name>
    <message>
        <source>Scene Editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trigger</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TimeSlider</name>
    <message>
        <source>Drag to change the timeline&apos;s length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timeline Length</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Timeline</name>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename Timeline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timeline Length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Track &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TimelineBase</name>
    <message>
        <source>Move Comment</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TimelineExchangeDialogs</name>
    <message>
        <source>Reading %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timeline exported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The timeline was written to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 imported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The timeline holds the file&apos;s values.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 not imported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDI not imported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The song has no notes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import CSV into Timeline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV table (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import MIDI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDI song (*.mid *.midi *.smf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export MIDI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDI song (*.mid)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Timeline as CSV</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TimelineTransitionDialog</name>
    <message>
        <source>Transition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play to the end of the timeline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loop the timeline until trigger: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delay (ms)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Then go to:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TopToolBar</name>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Scene</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Scene</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save As ..</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Getting Started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Technical Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zantiro webpage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Transition</name>
    <message>
        <source>Transition</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TransitionWindow</name>
    <message>
        <source>Configure Timeline Transition</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Preparing Controller...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opened in Part</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deployment Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deployed to the controller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 deleted. Undo (Ctrl+Z) brings it back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recovery Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save project as...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open project</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
