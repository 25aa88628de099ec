<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>About</name>
    <message>
        <source>About Frostlume</source>
        <extracomment>The title of the program&apos;s About window.</extracomment>
        <translation>À propos de Frostlume</translation>
    </message>
    <message>
        <source>A desktop ornament for the Christmas season: an endless day and night over a city, with sun, moon, clouds, stars and snow, and a badge that counts the days to Christmas, New Year or Julian Christmas.</source>
        <translation>Une décoration de bureau pour la saison de Noël&#xa0;: un jour et une nuit sans fin au-dessus d&apos;une ville, avec le soleil, la lune, des nuages, des étoiles et de la neige, et un badge qui compte les jours jusqu&apos;à Noël, au Nouvel An ou au Noël julien.</translation>
    </message>
    <message>
        <source>Drag it with any mouse button; the right button opens its menu. With the keyboard focus, the arrow keys move it (with Shift, ten pixels at a time), the menu key or Shift+F10 opens the menu and Escape gives the focus back.</source>
        <translation>Faites-la glisser avec n&apos;importe quel bouton de la souris&#xa0;; le bouton droit ouvre son menu. Quand elle a le focus du clavier, les touches fléchées la déplacent (avec Maj, de dix pixels à la fois), la touche Menu ou Maj+F10 ouvre le menu et Échap rend le focus.</translation>
    </message>
    <message>
        <source>Settings: %1</source>
        <extracomment>%1 is where the settings are kept: a file&apos;s path, or a registry key.</extracomment>
        <translation>Paramètres&#xa0;: %1</translation>
    </message>
    <message>
        <source>Licensed under the Apache License, version 2.0. The lettering of its pictures was drawn with the DejaVu fonts (Bitstream Vera licence, DejaVu changes in the public domain).</source>
        <translation>Distribué sous la licence Apache, version 2.0. Le lettrage de ses images a été dessiné avec les polices DejaVu (licence Bitstream Vera, modifications de DejaVu dans le domaine public).</translation>
    </message>
    <message>
        <source>With &quot;Follow the real sun&quot; in the Speed menu, day and night follow the sun at your time zone&apos;s principal place, or at the Latitude and Longitude of the settings.</source>
        <translation>Avec « Suivre le soleil réel » dans le menu de la vitesse, le jour et la nuit suivent le soleil au lieu principal de votre fuseau horaire, ou aux latitude et longitude (Latitude, Longitude) des réglages.</translation>
    </message>
</context>
<context>
    <name>Countdown</name>
    <message numerus="yes">
        <source>%n days to Christmas, %1</source>
        <extracomment>The countdown in words, read out for the badge. %n days (2 or more) are left until 00:00 of 25 December; %1 is that date in the user&apos;s long date format, e.g. &quot;Friday, 25 December 2026&quot;.</extracomment>
        <translation>
            <numerusform>Noël dans %n jour, %1</numerusform>
            <numerusform>Noël dans %n jours, %1</numerusform>
        </translation>
    </message>
    <message>
        <source>1 day to Christmas, %1</source>
        <extracomment>The countdown in words: one day is left until 00:00 of 25 December. %1 is that date.</extracomment>
        <translation>Noël dans 1 jour, %1</translation>
    </message>
    <message>
        <source>Christmas is tomorrow, %1</source>
        <extracomment>The countdown in words, on 24 December. %1 is the date of Christmas.</extracomment>
        <translation>Noël, c&apos;est demain, %1</translation>
    </message>
    <message>
        <source>Christmas is today, %1</source>
        <extracomment>The countdown in words, on 25 December. %1 is today&apos;s date.</extracomment>
        <translation>Noël, c&apos;est aujourd&apos;hui, %1</translation>
    </message>
    <message>
        <source>Christmas was yesterday, %1</source>
        <extracomment>The countdown in words, on 26 December. %1 is the date of Christmas.</extracomment>
        <translation>Noël, c&apos;était hier, %1</translation>
    </message>
    <message numerus="yes">
        <source>Christmas was %n days ago, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) have passed since 00:00 of 25 December. %1 is that date.</extracomment>
        <translation>
            <numerusform>Noël, c&apos;était il y a %n jour, %1</numerusform>
            <numerusform>Noël, c&apos;était il y a %n jours, %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days to New Year, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) are left until 00:00 of 1 January. %1 is that date in the user&apos;s long date format.</extracomment>
        <translation>
            <numerusform>Nouvel An dans %n jour, %1</numerusform>
            <numerusform>Nouvel An dans %n jours, %1</numerusform>
        </translation>
    </message>
    <message>
        <source>1 day to New Year, %1</source>
        <extracomment>The countdown in words: one day is left until 00:00 of 1 January. %1 is that date.</extracomment>
        <translation>Nouvel An dans 1 jour, %1</translation>
    </message>
    <message>
        <source>New Year is tomorrow, %1</source>
        <extracomment>The countdown in words, on 31 December. %1 is the date of New Year.</extracomment>
        <translation>Le Nouvel An, c&apos;est demain, %1</translation>
    </message>
    <message>
        <source>New Year is today, %1</source>
        <extracomment>The countdown in words, on 1 January. %1 is today&apos;s date.</extracomment>
        <translation>Le Nouvel An, c&apos;est aujourd&apos;hui, %1</translation>
    </message>
    <message>
        <source>New Year was yesterday, %1</source>
        <extracomment>The countdown in words, on 2 January. %1 is the date of New Year.</extracomment>
        <translation>Le Nouvel An, c&apos;était hier, %1</translation>
    </message>
    <message numerus="yes">
        <source>New Year was %n days ago, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) have passed since 00:00 of 1 January. %1 is that date.</extracomment>
        <translation>
            <numerusform>Le Nouvel An, c&apos;était il y a %n jour, %1</numerusform>
            <numerusform>Le Nouvel An, c&apos;était il y a %n jours, %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days to Julian Christmas, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) are left until 00:00 of 7 January, Christmas of the Julian calendar as the Orthodox churches keep it. %1 is that date in the user&apos;s long date format.</extracomment>
        <translation>
            <numerusform>Noël julien dans %n jour, %1</numerusform>
            <numerusform>Noël julien dans %n jours, %1</numerusform>
        </translation>
    </message>
    <message>
        <source>1 day to Julian Christmas, %1</source>
        <extracomment>The countdown in words: one day is left until 00:00 of 7 January. %1 is that date.</extracomment>
        <translation>Noël julien dans 1 jour, %1</translation>
    </message>
    <message>
        <source>Julian Christmas is tomorrow, %1</source>
        <extracomment>The countdown in words, on 6 January. %1 is the date of Julian Christmas.</extracomment>
        <translation>Noël julien, c&apos;est demain, %1</translation>
    </message>
    <message>
        <source>Julian Christmas is today, %1</source>
        <extracomment>The countdown in words, on 7 January. %1 is today&apos;s date.</extracomment>
        <translation>Noël julien, c&apos;est aujourd&apos;hui, %1</translation>
    </message>
    <message>
        <source>Julian Christmas was yesterday, %1</source>
        <extracomment>The countdown in words, on 8 January. %1 is the date of Julian Christmas.</extracomment>
        <translation>Noël julien, c&apos;était hier, %1</translation>
    </message>
    <message numerus="yes">
        <source>Julian Christmas was %n days ago, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) have passed since 00:00 of 7 January. %1 is that date.</extracomment>
        <translation>
            <numerusform>Noël julien, c&apos;était il y a %n jour, %1</numerusform>
            <numerusform>Noël julien, c&apos;était il y a %n jours, %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>File</name>
    <message>
        <source>the autostart entry has no place: neither XDG_CONFIG_HOME nor HOME is a full path</source>
        <translation>l&apos;entrée de démarrage automatique n&apos;a pas d&apos;emplacement&#xa0;: ni XDG_CONFIG_HOME ni HOME n&apos;est un chemin complet</translation>
    </message>
    <message>
        <source>%1 is not written: the program&apos;s path cannot stand in an entry</source>
        <extracomment>%1 is the autostart entry&apos;s file.</extracomment>
        <translation>%1 n&apos;est pas écrit&#xa0;: le chemin du programme ne peut pas figurer dans une entrée</translation>
    </message>
    <message>
        <source>%1 cannot be made: %2</source>
        <extracomment>%1 is a folder, %2 the system&apos;s cause.</extracomment>
        <translation>%1 ne peut pas être créé&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 is not written: %2</source>
        <extracomment>%1 is a file, %2 the cause, such as &quot;it is read-only&quot;.</extracomment>
        <translation>%1 n&apos;est pas écrit&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 is not removed: %2</source>
        <extracomment>%1 is the autostart entry&apos;s file, %2 the system&apos;s cause.</extracomment>
        <translation>%1 n&apos;est pas supprimé&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 cannot be kept: %2 is not a folder</source>
        <extracomment>%1 is a file, %2 a folder on its path that is something else, such as a file.</extracomment>
        <translation>%1 ne peut pas être conservé&#xa0;: %2 n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>it is a named pipe</source>
        <translation>c&apos;est un tube nommé</translation>
    </message>
    <message>
        <source>it is a socket</source>
        <translation>c&apos;est un socket</translation>
    </message>
    <message>
        <source>it is a character device</source>
        <translation>c&apos;est un périphérique en mode caractère</translation>
    </message>
    <message>
        <source>it is a block device</source>
        <translation>c&apos;est un périphérique en mode bloc</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>c&apos;est un dossier</translation>
    </message>
    <message>
        <source>it is a symbolic link</source>
        <translation>c&apos;est un lien symbolique</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is larger than %1 KiB</source>
        <extracomment>%1 is a number of kibibytes (1024 bytes).</extracomment>
        <translation>il dépasse %1&#xa0;Kio</translation>
    </message>
    <message>
        <source>its symbolic links lead nowhere</source>
        <translation>ses liens symboliques ne mènent nulle part</translation>
    </message>
    <message>
        <source>it is read-only</source>
        <translation>il est en lecture seule</translation>
    </message>
    <message>
        <source>%1 is not read, and is left as it is: %2</source>
        <extracomment>%1 is the settings file, %2 the cause, such as &quot;it is a folder&quot;. Said at start and again at close, when the settings could not be kept.</extracomment>
        <translation>%1 n&apos;est pas lu et reste tel quel&#xa0;: %2</translation>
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
        <translation>Décoration de Noël</translation>
    </message>
    <message>
        <source>A snowy night-and-day city on the desktop that counts the days to Christmas</source>
        <extracomment>The launcher&apos;s tooltip in the desktop&apos;s menu of applications.</extracomment>
        <translation>Une ville enneigée, de jour comme de nuit, sur le bureau, qui compte les jours jusqu&apos;à Noël</translation>
    </message>
    <message>
        <source>Christmas;snow;countdown;ornament;winter;</source>
        <extracomment>Words a desktop&apos;s search finds the launcher by, besides its name: translated as a whole list, each word followed by a semicolon (the English words may stay beside your own).</extracomment>
        <translation>Noël;neige;compte à rebours;décoration;hiver;</translation>
    </message>
    <message>
        <source>A Christmas ornament that floats on the desktop</source>
        <extracomment>The one line a software centre shows under the program&apos;s name.</extracomment>
        <translation>Une décoration de Noël qui flotte sur le bureau</translation>
    </message>
    <message>
        <source>Frostlume is a small window without a frame that floats on the desktop: a city under an endless day and night, with a rising and setting sun, a moon, clouds, stars and three layers of snow whose density drifts between a blizzard and a clear sky. A badge counts the days to Christmas, New Year or Julian Christmas.</source>
        <extracomment>The first paragraph of the program&apos;s description in a software centre.</extracomment>
        <translation>Frostlume est une petite fenêtre sans cadre qui flotte sur le bureau&#xa0;: une ville sous un jour et une nuit sans fin, avec un soleil qui se lève et se couche, une lune, des nuages, des étoiles et trois couches de neige dont la densité varie entre le blizzard et le ciel dégagé. Un badge compte les jours jusqu&apos;à Noël, au Nouvel An ou au Noël julien.</translation>
    </message>
    <message>
        <source>Drag it anywhere with the mouse. Its right-click menu sets the speed of the animation, the countdown, the snow, ten levels of transparency, whether it stays above other windows and whether it starts when you log in.</source>
        <extracomment>The second paragraph of the program&apos;s description in a software centre: what its right-click menu offers.</extracomment>
        <translation>Faites-la glisser n&apos;importe où avec la souris. Son menu du clic droit règle la vitesse de l&apos;animation, le compte à rebours, la neige, dix niveaux de transparence, si elle reste au-dessus des autres fenêtres et si elle démarre à l&apos;ouverture de session.</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>&amp;More Christmas stuff...</source>
        <extracomment>Opens the program&apos;s home page, or its About window.</extracomment>
        <translation>&amp;Plus de Noël...</translation>
    </message>
    <message>
        <source>&amp;Slow</source>
        <extracomment>A speed of the animation.</extracomment>
        <translation>&amp;Lente</translation>
    </message>
    <message>
        <source>&amp;Normal</source>
        <extracomment>A speed of the animation.</extracomment>
        <translation>&amp;Normale</translation>
    </message>
    <message>
        <source>&amp;Fast</source>
        <extracomment>A speed of the animation.</extracomment>
        <translation>&amp;Rapide</translation>
    </message>
    <message>
        <source>&amp;Quickly</source>
        <extracomment>A speed of the animation, the fastest.</extracomment>
        <translation>&amp;Très rapide</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <extracomment>Whether the countdown&apos;s badge is shown.</extracomment>
        <translation>&amp;Afficher</translation>
    </message>
    <message>
        <source>&amp;Christmas</source>
        <extracomment>A countdown target, 25 December; shown until the program has dated it.</extracomment>
        <translation>&amp;Noël</translation>
    </message>
    <message>
        <source>&amp;New Year</source>
        <extracomment>A countdown target, 1 January; shown until the program has dated it.</extracomment>
        <translation>N&amp;ouvel An</translation>
    </message>
    <message>
        <source>&amp;Julian</source>
        <extracomment>A countdown target: Christmas of the Julian calendar, 7 January, as the Orthodox churches keep it; shown until the program has dated it.</extracomment>
        <translation>Noël &amp;julien</translation>
    </message>
    <message>
        <source>&amp;Snow</source>
        <translation>&amp;Neige</translation>
    </message>
    <message>
        <source>Always &amp;OnTop</source>
        <extracomment>Keeps the window above all others.</extracomment>
        <translation>Toujours au &amp;premier plan</translation>
    </message>
    <message>
        <source>Start when I start &amp;Windows</source>
        <extracomment>Windows: whether the program starts when the user logs on to Windows.</extracomment>
        <translation>Démarrer avec &amp;Windows</translation>
    </message>
    <message>
        <source>Start when I &amp;log in</source>
        <extracomment>Linux: whether the program starts when the user logs in to the desktop.</extracomment>
        <translation>Démarrer à l&apos;&amp;ouverture de session</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;%1%</source>
        <extracomment>A level of the window&apos;s transparency; %1 is 0, 10, ... 90. The number&apos;s first digit is the entry&apos;s key.</extracomment>
        <translation>&amp;%1&#xa0;%</translation>
    </message>
    <message>
        <source>&amp;Speed of animation</source>
        <translation>&amp;Vitesse de l&apos;animation</translation>
    </message>
    <message>
        <source>&amp;Countdown</source>
        <extracomment>The submenu of the badge that counts the days to a holiday.</extracomment>
        <translation>&amp;Compte à rebours</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;Transparent</source>
        <extracomment>The submenu of the window&apos;s transparency levels.</extracomment>
        <translation>&amp;Transparence</translation>
    </message>
    <message>
        <source>&amp;Christmas - %1</source>
        <extracomment>The countdown target 25 December with its date in the user&apos;s long date format.</extracomment>
        <translation>&amp;Noël - %1</translation>
    </message>
    <message>
        <source>&amp;New Year - %1</source>
        <extracomment>The countdown target 1 January with its date in the user&apos;s long date format.</extracomment>
        <translation>N&amp;ouvel An - %1</translation>
    </message>
    <message>
        <source>&amp;Julian Christmas - %1</source>
        <extracomment>The countdown target 7 January, Christmas of the Julian calendar as the Orthodox churches keep it, with its date in the user&apos;s long date format.</extracomment>
        <translation>Noël &amp;julien - %1</translation>
    </message>
    <message>
        <source>Follow the &amp;real sun</source>
        <extracomment>In the speed submenu: day and night follow the real sun at the user&apos;s place instead of running round at the chosen speed.</extracomment>
        <translation>Suivre le &amp;soleil réel</translation>
    </message>
</context>
<context>
    <name>Registry</name>
    <message>
        <source>The settings key HKEY_CURRENT_USER\%1 cannot be opened: %2</source>
        <extracomment>%1 is the key&apos;s path under HKEY_CURRENT_USER, %2 the system&apos;s cause.</extracomment>
        <translation>La clé des paramètres HKEY_CURRENT_USER\%1 ne peut pas être ouverte&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Failed to get data for %1</source>
        <extracomment>At start: stored settings that could not be read. %1 lists the values&apos; names (&apos;OnTop&apos;, &apos;TrVal&apos;), which are not translated.</extracomment>
        <translation>Impossible de lire les données de %1</translation>
    </message>
    <message>
        <source>Invalid data type for %1</source>
        <extracomment>At start: stored settings that are not whole numbers. %1 lists the values&apos; names.</extracomment>
        <translation>Type de données non valide pour %1</translation>
    </message>
    <message>
        <source>Failed to set data for %1</source>
        <extracomment>At close: settings that could not be kept. %1 lists the values&apos; names (&apos;OnTop&apos;, &apos;TrVal&apos;) and the autostart entry&apos;s (&apos;Frostlume&apos;), which are not translated; the cause follows on the next lines.</extracomment>
        <translation>Impossible d&apos;enregistrer les données de %1</translation>
    </message>
    <message>
        <source>%1 is not used without the other of &apos;Latitude&apos; and &apos;Longitude&apos;</source>
        <extracomment>At start: the settings hold a Latitude without a Longitude, or the other way round. %1 is the one there (&apos;Latitude&apos; or &apos;Longitude&apos;), which is not translated.</extracomment>
        <translation>%1 n&apos;est pas utilisé sans l&apos;autre valeur de &apos;Latitude&apos; et &apos;Longitude&apos;</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>The display offers no window visual with an alpha channel</source>
        <extracomment>Linux: the X display cannot show the window&apos;s see-through parts.</extracomment>
        <translation>L&apos;écran n&apos;offre aucun visuel de fenêtre avec un canal alpha</translation>
    </message>
    <message>
        <source>UpdateLayeredWindow error</source>
        <extracomment>A frame could not be put on the screen. UpdateLayeredWindow is the name of the Windows call that puts it; the program goes on.</extracomment>
        <translation>Erreur d&apos;UpdateLayeredWindow</translation>
    </message>
    <message>
        <source>No!!!!!</source>
        <extracomment>The window could not be given its picture when it was made; the program goes on.</extracomment>
        <translation>Non&#xa0;!!!!!</translation>
    </message>
</context>
<context>
    <name>Windows</name>
    <message>
        <source>System error %1</source>
        <extracomment>A Windows error the system has no words for; %1 is its number.</extracomment>
        <translation>Erreur système %1</translation>
    </message>
</context>
</TS>
