<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sr">
<context>
    <name>About</name>
    <message>
        <source>About Frostlume</source>
        <extracomment>The title of the program&apos;s About window.</extracomment>
        <translation>О програму Frostlume</translation>
    </message>
    <message>
        <source>A desktop ornament for the Christmas season: an endless day and night over a city, with sun, moon, clouds, stars and snow, and a badge that counts the days to Christmas, New Year or Julian Christmas.</source>
        <translation>Украс за радну површину за божићне празнике: бескрајни дан и ноћ над градом, са сунцем, месецом, облацима, звездама и снегом, и значка која броји дане до Божића, Нове године или Божића по јулијанском календару.</translation>
    </message>
    <message>
        <source>Drag it with any mouse button; the right button opens its menu. With the keyboard focus, the arrow keys move it (with Shift, ten pixels at a time), the menu key or Shift+F10 opens the menu and Escape gives the focus back.</source>
        <translation>Превуците га било којим тастером миша; десни тастер отвара његов мени. Када има фокус тастатуре, тастери са стрелицама га померају (са Shift, по десет пиксела), тастер менија или Shift+F10 отвара мени, а Escape враћа фокус.</translation>
    </message>
    <message>
        <source>Settings: %1</source>
        <extracomment>%1 is where the settings are kept: a file&apos;s path, or a registry key.</extracomment>
        <translation>Подешавања: %1</translation>
    </message>
    <message>
        <source>Licensed under the Apache License, version 2.0. The lettering of its pictures was drawn with the DejaVu fonts (Bitstream Vera licence, DejaVu changes in the public domain).</source>
        <translation>Лиценцирано под лиценцом Apache, верзија 2.0. Слова на његовим сликама нацртана су фонтовима DejaVu (лиценца Bitstream Vera, измене DejaVu у јавном власништву).</translation>
    </message>
    <message>
        <source>With &quot;Follow the real sun&quot; in the Speed menu, day and night follow the sun at your time zone&apos;s principal place, or at the Latitude and Longitude of the settings.</source>
        <translation>Са ставком „Прати право сунце“ у менију брзине, дан и ноћ прате сунце у главном месту ваше временске зоне, или на географској ширини и дужини (Latitude, Longitude) из подешавања.</translation>
    </message>
</context>
<context>
    <name>Countdown</name>
    <message numerus="yes">
        <source>%n days to Christmas, %1</source>
        <extracomment>The countdown in words, read out for the badge. %n days (2 or more) are left until 00:00 of 25 December; %1 is that date in the user&apos;s long date format, e.g. &quot;Friday, 25 December 2026&quot;.</extracomment>
        <translation>
            <numerusform>%n дан до Божића, %1</numerusform>
            <numerusform>%n дана до Божића, %1</numerusform>
            <numerusform>%n дана до Божића, %1</numerusform>
        </translation>
    </message>
    <message>
        <source>1 day to Christmas, %1</source>
        <extracomment>The countdown in words: one day is left until 00:00 of 25 December. %1 is that date.</extracomment>
        <translation>1 дан до Божића, %1</translation>
    </message>
    <message>
        <source>Christmas is tomorrow, %1</source>
        <extracomment>The countdown in words, on 24 December. %1 is the date of Christmas.</extracomment>
        <translation>Сутра је Божић, %1</translation>
    </message>
    <message>
        <source>Christmas is today, %1</source>
        <extracomment>The countdown in words, on 25 December. %1 is today&apos;s date.</extracomment>
        <translation>Данас је Божић, %1</translation>
    </message>
    <message>
        <source>Christmas was yesterday, %1</source>
        <extracomment>The countdown in words, on 26 December. %1 is the date of Christmas.</extracomment>
        <translation>Јуче је био Божић, %1</translation>
    </message>
    <message numerus="yes">
        <source>Christmas was %n days ago, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) have passed since 00:00 of 25 December. %1 is that date.</extracomment>
        <translation>
            <numerusform>Божић је био пре %n дан, %1</numerusform>
            <numerusform>Божић је био пре %n дана, %1</numerusform>
            <numerusform>Божић је био пре %n дана, %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days to New Year, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) are left until 00:00 of 1 January. %1 is that date in the user&apos;s long date format.</extracomment>
        <translation>
            <numerusform>%n дан до Нове године, %1</numerusform>
            <numerusform>%n дана до Нове године, %1</numerusform>
            <numerusform>%n дана до Нове године, %1</numerusform>
        </translation>
    </message>
    <message>
        <source>1 day to New Year, %1</source>
        <extracomment>The countdown in words: one day is left until 00:00 of 1 January. %1 is that date.</extracomment>
        <translation>1 дан до Нове године, %1</translation>
    </message>
    <message>
        <source>New Year is tomorrow, %1</source>
        <extracomment>The countdown in words, on 31 December. %1 is the date of New Year.</extracomment>
        <translation>Сутра је Нова година, %1</translation>
    </message>
    <message>
        <source>New Year is today, %1</source>
        <extracomment>The countdown in words, on 1 January. %1 is today&apos;s date.</extracomment>
        <translation>Данас је Нова година, %1</translation>
    </message>
    <message>
        <source>New Year was yesterday, %1</source>
        <extracomment>The countdown in words, on 2 January. %1 is the date of New Year.</extracomment>
        <translation>Јуче је била Нова година, %1</translation>
    </message>
    <message numerus="yes">
        <source>New Year was %n days ago, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) have passed since 00:00 of 1 January. %1 is that date.</extracomment>
        <translation>
            <numerusform>Нова година је била пре %n дан, %1</numerusform>
            <numerusform>Нова година је била пре %n дана, %1</numerusform>
            <numerusform>Нова година је била пре %n дана, %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days to Julian Christmas, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) are left until 00:00 of 7 January, Christmas of the Julian calendar as the Orthodox churches keep it. %1 is that date in the user&apos;s long date format.</extracomment>
        <translation>
            <numerusform>%n дан до јулијанског Божића, %1</numerusform>
            <numerusform>%n дана до јулијанског Божића, %1</numerusform>
            <numerusform>%n дана до јулијанског Божића, %1</numerusform>
        </translation>
    </message>
    <message>
        <source>1 day to Julian Christmas, %1</source>
        <extracomment>The countdown in words: one day is left until 00:00 of 7 January. %1 is that date.</extracomment>
        <translation>1 дан до јулијанског Божића, %1</translation>
    </message>
    <message>
        <source>Julian Christmas is tomorrow, %1</source>
        <extracomment>The countdown in words, on 6 January. %1 is the date of Julian Christmas.</extracomment>
        <translation>Сутра је јулијански Божић, %1</translation>
    </message>
    <message>
        <source>Julian Christmas is today, %1</source>
        <extracomment>The countdown in words, on 7 January. %1 is today&apos;s date.</extracomment>
        <translation>Данас је јулијански Божић, %1</translation>
    </message>
    <message>
        <source>Julian Christmas was yesterday, %1</source>
        <extracomment>The countdown in words, on 8 January. %1 is the date of Julian Christmas.</extracomment>
        <translation>Јуче је био јулијански Божић, %1</translation>
    </message>
    <message numerus="yes">
        <source>Julian Christmas was %n days ago, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) have passed since 00:00 of 7 January. %1 is that date.</extracomment>
        <translation>
            <numerusform>Јулијански Божић је био пре %n дан, %1</numerusform>
            <numerusform>Јулијански Божић је био пре %n дана, %1</numerusform>
            <numerusform>Јулијански Божић је био пре %n дана, %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>File</name>
    <message>
        <source>the autostart entry has no place: neither XDG_CONFIG_HOME nor HOME is a full path</source>
        <translation>унос за аутоматско покретање нема где да стоји: ни XDG_CONFIG_HOME ни HOME није пуна путања</translation>
    </message>
    <message>
        <source>%1 is not written: the program&apos;s path cannot stand in an entry</source>
        <extracomment>%1 is the autostart entry&apos;s file.</extracomment>
        <translation>%1 се не може уписати: путања програма не може да стоји у уносу</translation>
    </message>
    <message>
        <source>%1 cannot be made: %2</source>
        <extracomment>%1 is a folder, %2 the system&apos;s cause.</extracomment>
        <translation>%1 се не може направити: %2</translation>
    </message>
    <message>
        <source>%1 is not written: %2</source>
        <extracomment>%1 is a file, %2 the cause, such as &quot;it is read-only&quot;.</extracomment>
        <translation>%1 се не може уписати: %2</translation>
    </message>
    <message>
        <source>%1 is not removed: %2</source>
        <extracomment>%1 is the autostart entry&apos;s file, %2 the system&apos;s cause.</extracomment>
        <translation>%1 се не може уклонити: %2</translation>
    </message>
    <message>
        <source>%1 cannot be kept: %2 is not a folder</source>
        <extracomment>%1 is a file, %2 a folder on its path that is something else, such as a file.</extracomment>
        <translation>%1 се не може сачувати: %2 није фасцикла</translation>
    </message>
    <message>
        <source>it is a named pipe</source>
        <translation>то је именована цев</translation>
    </message>
    <message>
        <source>it is a socket</source>
        <translation>то је сокет</translation>
    </message>
    <message>
        <source>it is a character device</source>
        <translation>то је знаковни уређај</translation>
    </message>
    <message>
        <source>it is a block device</source>
        <translation>то је блоковски уређај</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>то је фасцикла</translation>
    </message>
    <message>
        <source>it is a symbolic link</source>
        <translation>то је симболичка веза</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>то није обична датотека</translation>
    </message>
    <message>
        <source>it is larger than %1 KiB</source>
        <extracomment>%1 is a number of kibibytes (1024 bytes).</extracomment>
        <translation>већа је од %1&#xa0;KiB</translation>
    </message>
    <message>
        <source>its symbolic links lead nowhere</source>
        <translation>њене симболичке везе не воде никуда</translation>
    </message>
    <message>
        <source>it is read-only</source>
        <translation>само је за читање</translation>
    </message>
    <message>
        <source>%1 is not read, and is left as it is: %2</source>
        <extracomment>%1 is the settings file, %2 the cause, such as &quot;it is a folder&quot;. Said at start and again at close, when the settings could not be kept.</extracomment>
        <translation>%1 није прочитана и остаје каква јесте: %2</translation>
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
        <translation>Божићни украс</translation>
    </message>
    <message>
        <source>A snowy night-and-day city on the desktop that counts the days to Christmas</source>
        <extracomment>The launcher&apos;s tooltip in the desktop&apos;s menu of applications.</extracomment>
        <translation>Завејани град дању и ноћу на радној површини, који броји дане до Божића</translation>
    </message>
    <message>
        <source>Christmas;snow;countdown;ornament;winter;</source>
        <extracomment>Words a desktop&apos;s search finds the launcher by, besides its name: translated as a whole list, each word followed by a semicolon (the English words may stay beside your own).</extracomment>
        <translation>Божић;снег;одбројавање;украс;зима;</translation>
    </message>
    <message>
        <source>A Christmas ornament that floats on the desktop</source>
        <extracomment>The one line a software centre shows under the program&apos;s name.</extracomment>
        <translation>Божићни украс који лебди на радној површини</translation>
    </message>
    <message>
        <source>Frostlume is a small window without a frame that floats on the desktop: a city under an endless day and night, with a rising and setting sun, a moon, clouds, stars and three layers of snow whose density drifts between a blizzard and a clear sky. A badge counts the days to Christmas, New Year or Julian Christmas.</source>
        <extracomment>The first paragraph of the program&apos;s description in a software centre.</extracomment>
        <translation>Frostlume је мали прозор без оквира који лебди на радној површини: град под бескрајним даном и ноћу, са сунцем које излази и залази, месецом, облацима, звездама и три слоја снега чија се густина мења између мећаве и ведрог неба. Значка броји дане до Божића, Нове године или Божића по јулијанском календару.</translation>
    </message>
    <message>
        <source>Drag it anywhere with the mouse. Its right-click menu sets the speed of the animation, the countdown, the snow, ten levels of transparency, whether it stays above other windows and whether it starts when you log in.</source>
        <extracomment>The second paragraph of the program&apos;s description in a software centre: what its right-click menu offers.</extracomment>
        <translation>Превуците га мишем било где. Његов мени на десни клик подешава брзину анимације, одбројавање, снег, десет нивоа провидности, да ли остаје изнад осталих прозора и да ли се покреће при пријављивању.</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>&amp;More Christmas stuff...</source>
        <extracomment>Opens the program&apos;s home page, or its About window.</extracomment>
        <translation>&amp;Још божићних ствари...</translation>
    </message>
    <message>
        <source>&amp;Slow</source>
        <extracomment>A speed of the animation.</extracomment>
        <translation>&amp;Споро</translation>
    </message>
    <message>
        <source>&amp;Normal</source>
        <extracomment>A speed of the animation.</extracomment>
        <translation>&amp;Нормално</translation>
    </message>
    <message>
        <source>&amp;Fast</source>
        <extracomment>A speed of the animation.</extracomment>
        <translation>&amp;Брзо</translation>
    </message>
    <message>
        <source>&amp;Quickly</source>
        <extracomment>A speed of the animation, the fastest.</extracomment>
        <translation>&amp;Веома брзо</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <extracomment>Whether the countdown&apos;s badge is shown.</extracomment>
        <translation>&amp;Прикажи</translation>
    </message>
    <message>
        <source>&amp;Christmas</source>
        <extracomment>A countdown target, 25 December; shown until the program has dated it.</extracomment>
        <translation>&amp;Божић</translation>
    </message>
    <message>
        <source>&amp;New Year</source>
        <extracomment>A countdown target, 1 January; shown until the program has dated it.</extracomment>
        <translation>&amp;Нова година</translation>
    </message>
    <message>
        <source>&amp;Julian</source>
        <extracomment>A countdown target: Christmas of the Julian calendar, 7 January, as the Orthodox churches keep it; shown until the program has dated it.</extracomment>
        <translation>Божић (&amp;јулијански)</translation>
    </message>
    <message>
        <source>&amp;Snow</source>
        <translation>&amp;Снег</translation>
    </message>
    <message>
        <source>Always &amp;OnTop</source>
        <extracomment>Keeps the window above all others.</extracomment>
        <translation>Увек &amp;изнад осталих</translation>
    </message>
    <message>
        <source>Start when I start &amp;Windows</source>
        <extracomment>Windows: whether the program starts when the user logs on to Windows.</extracomment>
        <translation>Покрени са &amp;Windows-ом</translation>
    </message>
    <message>
        <source>Start when I &amp;log in</source>
        <extracomment>Linux: whether the program starts when the user logs in to the desktop.</extracomment>
        <translation>&amp;Аутоматски покрени при пријављивању</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Излаз</translation>
    </message>
    <message>
        <source>&amp;%1%</source>
        <extracomment>A level of the window&apos;s transparency; %1 is 0, 10, ... 90. The number&apos;s first digit is the entry&apos;s key.</extracomment>
        <translation>&amp;%1&#xa0;%</translation>
    </message>
    <message>
        <source>&amp;Speed of animation</source>
        <translation>&amp;Брзина анимације</translation>
    </message>
    <message>
        <source>&amp;Countdown</source>
        <extracomment>The submenu of the badge that counts the days to a holiday.</extracomment>
        <translation>&amp;Одбројавање</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Подешавања</translation>
    </message>
    <message>
        <source>&amp;Transparent</source>
        <extracomment>The submenu of the window&apos;s transparency levels.</extracomment>
        <translation>&amp;Провидност</translation>
    </message>
    <message>
        <source>&amp;Christmas - %1</source>
        <extracomment>The countdown target 25 December with its date in the user&apos;s long date format.</extracomment>
        <translation>&amp;Божић - %1</translation>
    </message>
    <message>
        <source>&amp;New Year - %1</source>
        <extracomment>The countdown target 1 January with its date in the user&apos;s long date format.</extracomment>
        <translation>&amp;Нова година - %1</translation>
    </message>
    <message>
        <source>&amp;Julian Christmas - %1</source>
        <extracomment>The countdown target 7 January, Christmas of the Julian calendar as the Orthodox churches keep it, with its date in the user&apos;s long date format.</extracomment>
        <translation>Божић (&amp;јулијански) - %1</translation>
    </message>
    <message>
        <source>Follow the &amp;real sun</source>
        <extracomment>In the speed submenu: day and night follow the real sun at the user&apos;s place instead of running round at the chosen speed.</extracomment>
        <translation>&amp;Прати право сунце</translation>
    </message>
</context>
<context>
    <name>Registry</name>
    <message>
        <source>The settings key HKEY_CURRENT_USER\%1 cannot be opened: %2</source>
        <extracomment>%1 is the key&apos;s path under HKEY_CURRENT_USER, %2 the system&apos;s cause.</extracomment>
        <translation>Кључ подешавања HKEY_CURRENT_USER\%1 се не може отворити: %2</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Failed to get data for %1</source>
        <extracomment>At start: stored settings that could not be read. %1 lists the values&apos; names (&apos;OnTop&apos;, &apos;TrVal&apos;), which are not translated.</extracomment>
        <translation>Неуспешно читање података за %1</translation>
    </message>
    <message>
        <source>Invalid data type for %1</source>
        <extracomment>At start: stored settings that are not whole numbers. %1 lists the values&apos; names.</extracomment>
        <translation>Неважећи тип података за %1</translation>
    </message>
    <message>
        <source>Failed to set data for %1</source>
        <extracomment>At close: settings that could not be kept. %1 lists the values&apos; names (&apos;OnTop&apos;, &apos;TrVal&apos;) and the autostart entry&apos;s (&apos;Frostlume&apos;), which are not translated; the cause follows on the next lines.</extracomment>
        <translation>Неуспешан упис података за %1</translation>
    </message>
    <message>
        <source>%1 is not used without the other of &apos;Latitude&apos; and &apos;Longitude&apos;</source>
        <extracomment>At start: the settings hold a Latitude without a Longitude, or the other way round. %1 is the one there (&apos;Latitude&apos; or &apos;Longitude&apos;), which is not translated.</extracomment>
        <translation>%1 се не користи без друге вредности од &apos;Latitude&apos; и &apos;Longitude&apos;</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>The display offers no window visual with an alpha channel</source>
        <extracomment>Linux: the X display cannot show the window&apos;s see-through parts.</extracomment>
        <translation>Екран не нуди визуал прозора са алфа каналом</translation>
    </message>
    <message>
        <source>UpdateLayeredWindow error</source>
        <extracomment>A frame could not be put on the screen. UpdateLayeredWindow is the name of the Windows call that puts it; the program goes on.</extracomment>
        <translation>Грешка UpdateLayeredWindow</translation>
    </message>
    <message>
        <source>No!!!!!</source>
        <extracomment>The window could not be given its picture when it was made; the program goes on.</extracomment>
        <translation>Не!!!!!</translation>
    </message>
</context>
<context>
    <name>Windows</name>
    <message>
        <source>System error %1</source>
        <extracomment>A Windows error the system has no words for; %1 is its number.</extracomment>
        <translation>Системска грешка %1</translation>
    </message>
</context>
</TS>
