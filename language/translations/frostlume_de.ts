<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>About</name>
    <message>
        <source>About Frostlume</source>
        <extracomment>The title of the program&apos;s About window.</extracomment>
        <translation>Über Frostlume</translation>
    </message>
    <message>
        <source>A desktop ornament for the Christmas season: an endless day and night over a city, with sun, moon, clouds, stars and snow, and a badge that counts the days to Christmas, New Year or Julian Christmas.</source>
        <translation>Eine Dekoration für den Desktop zur Weihnachtszeit: ein endloser Tag und eine endlose Nacht über einer Stadt, mit Sonne, Mond, Wolken, Sternen und Schnee, und eine Anzeige, die die Tage bis Weihnachten, Neujahr oder zum julianischen Weihnachtsfest zählt.</translation>
    </message>
    <message>
        <source>Drag it with any mouse button; the right button opens its menu. With the keyboard focus, the arrow keys move it (with Shift, ten pixels at a time), the menu key or Shift+F10 opens the menu and Escape gives the focus back.</source>
        <translation>Ziehen Sie sie mit einer beliebigen Maustaste; die rechte Taste öffnet ihr Menü. Hat sie den Tastaturfokus, bewegen die Pfeiltasten sie (mit Umschalt zehn Pixel auf einmal), die Menütaste oder Umschalt+F10 öffnet das Menü und Escape gibt den Fokus zurück.</translation>
    </message>
    <message>
        <source>Settings: %1</source>
        <extracomment>%1 is where the settings are kept: a file&apos;s path, or a registry key.</extracomment>
        <translation>Einstellungen: %1</translation>
    </message>
    <message>
        <source>Licensed under the Apache License, version 2.0. The lettering of its pictures was drawn with the DejaVu fonts (Bitstream Vera licence, DejaVu changes in the public domain).</source>
        <translation>Lizenziert unter der Apache License, Version 2.0. Die Schrift ihrer Bilder wurde mit den DejaVu-Schriftarten gezeichnet (Bitstream-Vera-Lizenz, DejaVu-Änderungen gemeinfrei).</translation>
    </message>
    <message>
        <source>With &quot;Follow the real sun&quot; in the Speed menu, day and night follow the sun at your time zone&apos;s principal place, or at the Latitude and Longitude of the settings.</source>
        <translation>Mit „Der echten Sonne folgen“ im Menü der Geschwindigkeit folgen Tag und Nacht der Sonne am Hauptort Ihrer Zeitzone oder an Breite und Länge (Latitude, Longitude) der Einstellungen.</translation>
    </message>
</context>
<context>
    <name>Countdown</name>
    <message numerus="yes">
        <source>%n days to Christmas, %1</source>
        <extracomment>The countdown in words, read out for the badge. %n days (2 or more) are left until 00:00 of 25 December; %1 is that date in the user&apos;s long date format, e.g. &quot;Friday, 25 December 2026&quot;.</extracomment>
        <translation>
            <numerusform>%n Tag bis Weihnachten, %1</numerusform>
            <numerusform>%n Tage bis Weihnachten, %1</numerusform>
        </translation>
    </message>
    <message>
        <source>1 day to Christmas, %1</source>
        <extracomment>The countdown in words: one day is left until 00:00 of 25 December. %1 is that date.</extracomment>
        <translation>1 Tag bis Weihnachten, %1</translation>
    </message>
    <message>
        <source>Christmas is tomorrow, %1</source>
        <extracomment>The countdown in words, on 24 December. %1 is the date of Christmas.</extracomment>
        <translation>Morgen ist Weihnachten, %1</translation>
    </message>
    <message>
        <source>Christmas is today, %1</source>
        <extracomment>The countdown in words, on 25 December. %1 is today&apos;s date.</extracomment>
        <translation>Heute ist Weihnachten, %1</translation>
    </message>
    <message>
        <source>Christmas was yesterday, %1</source>
        <extracomment>The countdown in words, on 26 December. %1 is the date of Christmas.</extracomment>
        <translation>Gestern war Weihnachten, %1</translation>
    </message>
    <message numerus="yes">
        <source>Christmas was %n days ago, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) have passed since 00:00 of 25 December. %1 is that date.</extracomment>
        <translation>
            <numerusform>Weihnachten war vor %n Tag, %1</numerusform>
            <numerusform>Weihnachten war vor %n Tagen, %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days to New Year, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) are left until 00:00 of 1 January. %1 is that date in the user&apos;s long date format.</extracomment>
        <translation>
            <numerusform>%n Tag bis Neujahr, %1</numerusform>
            <numerusform>%n Tage bis Neujahr, %1</numerusform>
        </translation>
    </message>
    <message>
        <source>1 day to New Year, %1</source>
        <extracomment>The countdown in words: one day is left until 00:00 of 1 January. %1 is that date.</extracomment>
        <translation>1 Tag bis Neujahr, %1</translation>
    </message>
    <message>
        <source>New Year is tomorrow, %1</source>
        <extracomment>The countdown in words, on 31 December. %1 is the date of New Year.</extracomment>
        <translation>Morgen ist Neujahr, %1</translation>
    </message>
    <message>
        <source>New Year is today, %1</source>
        <extracomment>The countdown in words, on 1 January. %1 is today&apos;s date.</extracomment>
        <translation>Heute ist Neujahr, %1</translation>
    </message>
    <message>
        <source>New Year was yesterday, %1</source>
        <extracomment>The countdown in words, on 2 January. %1 is the date of New Year.</extracomment>
        <translation>Gestern war Neujahr, %1</translation>
    </message>
    <message numerus="yes">
        <source>New Year was %n days ago, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) have passed since 00:00 of 1 January. %1 is that date.</extracomment>
        <translation>
            <numerusform>Neujahr war vor %n Tag, %1</numerusform>
            <numerusform>Neujahr war vor %n Tagen, %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days to Julian Christmas, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) are left until 00:00 of 7 January, Christmas of the Julian calendar as the Orthodox churches keep it. %1 is that date in the user&apos;s long date format.</extracomment>
        <translation>
            <numerusform>%n Tag bis zum julianischen Weihnachtsfest, %1</numerusform>
            <numerusform>%n Tage bis zum julianischen Weihnachtsfest, %1</numerusform>
        </translation>
    </message>
    <message>
        <source>1 day to Julian Christmas, %1</source>
        <extracomment>The countdown in words: one day is left until 00:00 of 7 January. %1 is that date.</extracomment>
        <translation>1 Tag bis zum julianischen Weihnachtsfest, %1</translation>
    </message>
    <message>
        <source>Julian Christmas is tomorrow, %1</source>
        <extracomment>The countdown in words, on 6 January. %1 is the date of Julian Christmas.</extracomment>
        <translation>Morgen ist julianisches Weihnachten, %1</translation>
    </message>
    <message>
        <source>Julian Christmas is today, %1</source>
        <extracomment>The countdown in words, on 7 January. %1 is today&apos;s date.</extracomment>
        <translation>Heute ist julianisches Weihnachten, %1</translation>
    </message>
    <message>
        <source>Julian Christmas was yesterday, %1</source>
        <extracomment>The countdown in words, on 8 January. %1 is the date of Julian Christmas.</extracomment>
        <translation>Gestern war julianisches Weihnachten, %1</translation>
    </message>
    <message numerus="yes">
        <source>Julian Christmas was %n days ago, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) have passed since 00:00 of 7 January. %1 is that date.</extracomment>
        <translation>
            <numerusform>Julianisches Weihnachten war vor %n Tag, %1</numerusform>
            <numerusform>Julianisches Weihnachten war vor %n Tagen, %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>File</name>
    <message>
        <source>the autostart entry has no place: neither XDG_CONFIG_HOME nor HOME is a full path</source>
        <translation>der Autostart-Eintrag hat keinen Ort: weder XDG_CONFIG_HOME noch HOME ist ein vollständiger Pfad</translation>
    </message>
    <message>
        <source>%1 is not written: the program&apos;s path cannot stand in an entry</source>
        <extracomment>%1 is the autostart entry&apos;s file.</extracomment>
        <translation>%1 wird nicht geschrieben: der Pfad des Programms kann in keinem Eintrag stehen</translation>
    </message>
    <message>
        <source>%1 cannot be made: %2</source>
        <extracomment>%1 is a folder, %2 the system&apos;s cause.</extracomment>
        <translation>%1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>%1 is not written: %2</source>
        <extracomment>%1 is a file, %2 the cause, such as &quot;it is read-only&quot;.</extracomment>
        <translation>%1 wird nicht geschrieben: %2</translation>
    </message>
    <message>
        <source>%1 is not removed: %2</source>
        <extracomment>%1 is the autostart entry&apos;s file, %2 the system&apos;s cause.</extracomment>
        <translation>%1 wird nicht entfernt: %2</translation>
    </message>
    <message>
        <source>%1 cannot be kept: %2 is not a folder</source>
        <extracomment>%1 is a file, %2 a folder on its path that is something else, such as a file.</extracomment>
        <translation>%1 kann nicht gespeichert werden: %2 ist kein Ordner</translation>
    </message>
    <message>
        <source>it is a named pipe</source>
        <translation>es ist eine benannte Pipe</translation>
    </message>
    <message>
        <source>it is a socket</source>
        <translation>es ist ein Socket</translation>
    </message>
    <message>
        <source>it is a character device</source>
        <translation>es ist ein zeichenorientiertes Gerät</translation>
    </message>
    <message>
        <source>it is a block device</source>
        <translation>es ist ein blockorientiertes Gerät</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>it is a symbolic link</source>
        <translation>es ist eine symbolische Verknüpfung</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>it is larger than %1 KiB</source>
        <extracomment>%1 is a number of kibibytes (1024 bytes).</extracomment>
        <translation>es ist größer als %1&#xa0;KiB</translation>
    </message>
    <message>
        <source>its symbolic links lead nowhere</source>
        <translation>seine symbolischen Verknüpfungen führen ins Leere</translation>
    </message>
    <message>
        <source>it is read-only</source>
        <translation>es ist schreibgeschützt</translation>
    </message>
    <message>
        <source>%1 is not read, and is left as it is: %2</source>
        <extracomment>%1 is the settings file, %2 the cause, such as &quot;it is a folder&quot;. Said at start and again at close, when the settings could not be kept.</extracomment>
        <translation>%1 wird nicht gelesen und bleibt, wie sie ist: %2</translation>
    </message>
</context>
<context>
    <name>Launcher</name>
    <message>
        <source>Frostlume</source>
        <extracomment>The program&apos;s name, in the desktop&apos;s menu of applications and in a software centre: as it is, unless your language writes names in letters of its own.</extracomment>
        <translation>Frostlume</translation>
    </message>
    <message>
        <source>Christmas Ornament</source>
        <extracomment>What kind of program it is, as a menu of applications shows it below or beside the name.</extracomment>
        <translation>Weihnachtsdekoration</translation>
    </message>
    <message>
        <source>A snowy night-and-day city on the desktop that counts the days to Christmas</source>
        <extracomment>The launcher&apos;s tooltip in the desktop&apos;s menu of applications.</extracomment>
        <translation>Eine verschneite Stadt bei Tag und Nacht auf dem Desktop, die die Tage bis Weihnachten zählt</translation>
    </message>
    <message>
        <source>Christmas;snow;countdown;ornament;winter;</source>
        <extracomment>Words a desktop&apos;s search finds the launcher by, besides its name: translated as a whole list, each word followed by a semicolon (the English words may stay beside your own).</extracomment>
        <translation>Weihnachten;Schnee;Countdown;Dekoration;Winter;</translation>
    </message>
    <message>
        <source>A Christmas ornament that floats on the desktop</source>
        <extracomment>The one line a software centre shows under the program&apos;s name.</extracomment>
        <translation>Eine Weihnachtsdekoration, die auf dem Desktop schwebt</translation>
    </message>
    <message>
        <source>Frostlume is a small window without a frame that floats on the desktop: a city under an endless day and night, with a rising and setting sun, a moon, clouds, stars and three layers of snow whose density drifts between a blizzard and a clear sky. A badge counts the days to Christmas, New Year or Julian Christmas.</source>
        <extracomment>The first paragraph of the program&apos;s description in a software centre.</extracomment>
        <translation>Frostlume ist ein kleines Fenster ohne Rahmen, das auf dem Desktop schwebt: eine Stadt unter endlosem Tag und endloser Nacht, mit auf- und untergehender Sonne, einem Mond, Wolken, Sternen und drei Schichten Schnee, dessen Dichte zwischen Schneesturm und klarem Himmel wechselt. Eine Anzeige zählt die Tage bis Weihnachten, Neujahr oder zum julianischen Weihnachtsfest.</translation>
    </message>
    <message>
        <source>Drag it anywhere with the mouse. Its right-click menu sets the speed of the animation, the countdown, the snow, ten levels of transparency, whether it stays above other windows and whether it starts when you log in.</source>
        <extracomment>The second paragraph of the program&apos;s description in a software centre: what its right-click menu offers.</extracomment>
        <translation>Ziehen Sie es mit der Maus an eine beliebige Stelle. Sein Menü unter der rechten Maustaste legt die Geschwindigkeit der Animation, den Countdown, den Schnee und zehn Stufen der Transparenz fest, und ob es über anderen Fenstern bleibt und beim Anmelden startet.</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>&amp;More Christmas stuff...</source>
        <extracomment>Opens the program&apos;s home page, or its About window.</extracomment>
        <translation>&amp;Mehr Weihnachtliches...</translation>
    </message>
    <message>
        <source>&amp;Slow</source>
        <extracomment>A speed of the animation.</extracomment>
        <translation>&amp;Langsam</translation>
    </message>
    <message>
        <source>&amp;Normal</source>
        <extracomment>A speed of the animation.</extracomment>
        <translation>&amp;Normal</translation>
    </message>
    <message>
        <source>&amp;Fast</source>
        <extracomment>A speed of the animation.</extracomment>
        <translation>&amp;Schnell</translation>
    </message>
    <message>
        <source>&amp;Quickly</source>
        <extracomment>A speed of the animation, the fastest.</extracomment>
        <translation>&amp;Rasant</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <extracomment>Whether the countdown&apos;s badge is shown.</extracomment>
        <translation>&amp;Anzeigen</translation>
    </message>
    <message>
        <source>&amp;Christmas</source>
        <extracomment>A countdown target, 25 December; shown until the program has dated it.</extracomment>
        <translation>&amp;Weihnachten</translation>
    </message>
    <message>
        <source>&amp;New Year</source>
        <extracomment>A countdown target, 1 January; shown until the program has dated it.</extracomment>
        <translation>&amp;Neujahr</translation>
    </message>
    <message>
        <source>&amp;Julian</source>
        <extracomment>A countdown target: Christmas of the Julian calendar, 7 January, as the Orthodox churches keep it; shown until the program has dated it.</extracomment>
        <translation>Weihnachten (&amp;julianisch)</translation>
    </message>
    <message>
        <source>&amp;Snow</source>
        <translation>&amp;Schnee</translation>
    </message>
    <message>
        <source>Always &amp;OnTop</source>
        <extracomment>Keeps the window above all others.</extracomment>
        <translation>Immer im &amp;Vordergrund</translation>
    </message>
    <message>
        <source>Start when I start &amp;Windows</source>
        <extracomment>Windows: whether the program starts when the user logs on to Windows.</extracomment>
        <translation>Mit &amp;Windows starten</translation>
    </message>
    <message>
        <source>Start when I &amp;log in</source>
        <extracomment>Linux: whether the program starts when the user logs in to the desktop.</extracomment>
        <translation>Beim &amp;Anmelden starten</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;%1%</source>
        <extracomment>A level of the window&apos;s transparency; %1 is 0, 10, ... 90. The number&apos;s first digit is the entry&apos;s key.</extracomment>
        <translation>&amp;%1&#xa0;%</translation>
    </message>
    <message>
        <source>&amp;Speed of animation</source>
        <translation>&amp;Geschwindigkeit der Animation</translation>
    </message>
    <message>
        <source>&amp;Countdown</source>
        <extracomment>The submenu of the badge that counts the days to a holiday.</extracomment>
        <translation>&amp;Countdown</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Transparent</source>
        <extracomment>The submenu of the window&apos;s transparency levels.</extracomment>
        <translation>&amp;Transparenz</translation>
    </message>
    <message>
        <source>&amp;Christmas - %1</source>
        <extracomment>The countdown target 25 December with its date in the user&apos;s long date format.</extracomment>
        <translation>&amp;Weihnachten - %1</translation>
    </message>
    <message>
        <source>&amp;New Year - %1</source>
        <extracomment>The countdown target 1 January with its date in the user&apos;s long date format.</extracomment>
        <translation>&amp;Neujahr - %1</translation>
    </message>
    <message>
        <source>&amp;Julian Christmas - %1</source>
        <extracomment>The countdown target 7 January, Christmas of the Julian calendar as the Orthodox churches keep it, with its date in the user&apos;s long date format.</extracomment>
        <translation>Weihnachten (&amp;julianisch) - %1</translation>
    </message>
    <message>
        <source>Follow the &amp;real sun</source>
        <extracomment>In the speed submenu: day and night follow the real sun at the user&apos;s place instead of running round at the chosen speed.</extracomment>
        <translation>Der &amp;echten Sonne folgen</translation>
    </message>
</context>
<context>
    <name>Registry</name>
    <message>
        <source>The settings key HKEY_CURRENT_USER\%1 cannot be opened: %2</source>
        <extracomment>%1 is the key&apos;s path under HKEY_CURRENT_USER, %2 the system&apos;s cause.</extracomment>
        <translation>Der Einstellungsschlüssel HKEY_CURRENT_USER\%1 kann nicht geöffnet werden: %2</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Failed to get data for %1</source>
        <extracomment>At start: stored settings that could not be read. %1 lists the values&apos; names (&apos;OnTop&apos;, &apos;TrVal&apos;), which are not translated.</extracomment>
        <translation>Die Daten für %1 können nicht gelesen werden</translation>
    </message>
    <message>
        <source>Invalid data type for %1</source>
        <extracomment>At start: stored settings that are not whole numbers. %1 lists the values&apos; names.</extracomment>
        <translation>Ungültiger Datentyp für %1</translation>
    </message>
    <message>
        <source>Failed to set data for %1</source>
        <extracomment>At close: settings that could not be kept. %1 lists the values&apos; names (&apos;OnTop&apos;, &apos;TrVal&apos;) and the autostart entry&apos;s (&apos;Frostlume&apos;), which are not translated; the cause follows on the next lines.</extracomment>
        <translation>Die Daten für %1 können nicht gespeichert werden</translation>
    </message>
    <message>
        <source>%1 is not used without the other of &apos;Latitude&apos; and &apos;Longitude&apos;</source>
        <extracomment>At start: the settings hold a Latitude without a Longitude, or the other way round. %1 is the one there (&apos;Latitude&apos; or &apos;Longitude&apos;), which is not translated.</extracomment>
        <translation>%1 wird ohne den anderen Wert von &apos;Latitude&apos; und &apos;Longitude&apos; nicht verwendet</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>The display offers no window visual with an alpha channel</source>
        <extracomment>Linux: the X display cannot show the window&apos;s see-through parts.</extracomment>
        <translation>Die Anzeige bietet kein Fenster-Visual mit Alphakanal</translation>
    </message>
    <message>
        <source>UpdateLayeredWindow error</source>
        <extracomment>A frame could not be put on the screen. UpdateLayeredWindow is the name of the Windows call that puts it; the program goes on.</extracomment>
        <translation>UpdateLayeredWindow-Fehler</translation>
    </message>
    <message>
        <source>No!!!!!</source>
        <extracomment>The window could not be given its picture when it was made; the program goes on.</extracomment>
        <translation>Nein!!!!!</translation>
    </message>
</context>
<context>
    <name>Windows</name>
    <message>
        <source>System error %1</source>
        <extracomment>A Windows error the system has no words for; %1 is its number.</extracomment>
        <translation>Systemfehler %1</translation>
    </message>
</context>
</TS>
