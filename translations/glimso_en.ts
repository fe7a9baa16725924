<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>glimso::AppDelegate</name>
    <message numerus="yes">
        <source>Recorded %n steps</source>
        <translation>
            <numerusform>Recorded %n step</numerusform>
            <numerusform>Recorded %n steps</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>glimso::StatusMenu</name>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation>
            <numerusform>%n second</numerusform>
            <numerusform>%n seconds</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>glimso::TrayLook</name>
    <message numerus="yes">
        <source>Scrolling… %n frames, Esc stops</source>
        <translation>
            <numerusform>Scrolling… %n frame, Esc stops</numerusform>
            <numerusform>Scrolling… %n frames, Esc stops</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Glimso is recording steps (%n so far)</source>
        <translation>
            <numerusform>Glimso is recording steps (%n so far)</numerusform>
            <numerusform>Glimso is recording steps (%n so far)</numerusform>
        </translation>
    </message>
</context>
</TS>
