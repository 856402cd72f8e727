<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>DeployThread</name>
    <message>
        <source>The controller is not connected.</source>
        <translation>Die Steuerung ist nicht verbunden.</translation>
    </message>
</context>
<context>
    <name>BottomToolBar</name>
    <message>
        <source>Deploy Project</source>
        <translation>Projekt übertragen</translation>
    </message>
</context>
</TS>
