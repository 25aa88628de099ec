<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk">
<context>
    <name>About</name>
    <message>
        <source>About Frostlume</source>
        <extracomment>The title of the program&apos;s About window.</extracomment>
        <translation>Про програму Frostlume</translation>
    </message>
    <message>
        <source>A desktop ornament for the Christmas season: an endless day and night over a city, with sun, moon, clouds, stars and snow, and a badge that counts the days to Christmas, New Year or Julian Christmas.</source>
        <translation>Прикраса робочого столу до різдвяних свят: нескінченні день і ніч над містом, із сонцем, місяцем, хмарами, зорями та снігом, і значок, що відлічує дні до Різдва, Нового року або Різдва за юліанським календарем.</translation>
    </message>
    <message>
        <source>Drag it with any mouse button; the right button opens its menu. With the keyboard focus, the arrow keys move it (with Shift, ten pixels at a time), the menu key or Shift+F10 opens the menu and Escape gives the focus back.</source>
        <translation>Перетягуйте її будь-якою кнопкою миші; права кнопка відкриває її меню. Коли вона має фокус клавіатури, клавіші зі стрілками пересувають її (із Shift — на десять пікселів за раз), клавіша меню або Shift+F10 відкриває меню, а Escape повертає фокус.</translation>
    </message>
    <message>
        <source>Settings: %1</source>
        <extracomment>%1 is where the settings are kept: a file&apos;s path, or a registry key.</extracomment>
        <translation>Налаштування: %1</translation>
    </message>
    <message>
        <source>Licensed under the Apache License, version 2.0. The lettering of its pictures was drawn with the DejaVu fonts (Bitstream Vera licence, DejaVu changes in the public domain).</source>
        <translation>Поширюється за ліцензією Apache версії 2.0. Написи на її зображеннях намальовано шрифтами DejaVu (ліцензія Bitstream Vera, зміни DejaVu передано в суспільне надбання).</translation>
    </message>
    <message>
        <source>With &quot;Follow the real sun&quot; in the Speed menu, day and night follow the sun at your time zone&apos;s principal place, or at the Latitude and Longitude of the settings.</source>
        <translation>З пунктом «Слідувати за справжнім сонцем» у меню швидкості день і ніч слідують за сонцем у головному місці вашого часового поясу або в точці широти й довготи (Latitude, Longitude) з налаштувань.</translation>
    </message>
</context>
<context>
    <name>Countdown</name>
    <message numerus="yes">
        <source>%n days to Christmas, %1</source>
        <extracomment>The countdown in words, read out for the badge. %n days (2 or more) are left until 00:00 of 25 December; %1 is that date in the user&apos;s long date format, e.g. &quot;Friday, 25 December 2026&quot;.</extracomment>
        <translation>
            <numerusform>%n день до Різдва, %1</numerusform>
            <numerusform>%n дні до Різдва, %1</numerusform>
            <numerusform>%n днів до Різдва, %1</numerusform>
        </translation>
    </message>
    <message>
        <source>1 day to Christmas, %1</source>
        <extracomment>The countdown in words: one day is left until 00:00 of 25 December. %1 is that date.</extracomment>
        <translation>1 день до Різдва, %1</translation>
    </message>
    <message>
        <source>Christmas is tomorrow, %1</source>
        <extracomment>The countdown in words, on 24 December. %1 is the date of Christmas.</extracomment>
        <translation>Завтра Різдво, %1</translation>
    </message>
    <message>
        <source>Christmas is today, %1</source>
        <extracomment>The countdown in words, on 25 December. %1 is today&apos;s date.</extracomment>
        <translation>Сьогодні Різдво, %1</translation>
    </message>
    <message>
        <source>Christmas was yesterday, %1</source>
        <extracomment>The countdown in words, on 26 December. %1 is the date of Christmas.</extracomment>
        <translation>Учора було Різдво, %1</translation>
    </message>
    <message numerus="yes">
        <source>Christmas was %n days ago, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) have passed since 00:00 of 25 December. %1 is that date.</extracomment>
        <translation>
            <numerusform>Різдво було %n день тому, %1</numerusform>
            <numerusform>Різдво було %n дні тому, %1</numerusform>
            <numerusform>Різдво було %n днів тому, %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days to New Year, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) are left until 00:00 of 1 January. %1 is that date in the user&apos;s long date format.</extracomment>
        <translation>
            <numerusform>%n день до Нового року, %1</numerusform>
            <numerusform>%n дні до Нового року, %1</numerusform>
            <numerusform>%n днів до Нового року, %1</numerusform>
        </translation>
    </message>
    <message>
        <source>1 day to New Year, %1</source>
        <extracomment>The countdown in words: one day is left until 00:00 of 1 January. %1 is that date.</extracomment>
        <translation>1 день до Нового року, %1</translation>
    </message>
    <message>
        <source>New Year is tomorrow, %1</source>
        <extracomment>The countdown in words, on 31 December. %1 is the date of New Year.</extracomment>
        <translation>Завтра Новий рік, %1</translation>
    </message>
    <message>
        <source>New Year is today, %1</source>
        <extracomment>The countdown in words, on 1 January. %1 is today&apos;s date.</extracomment>
        <translation>Сьогодні Новий рік, %1</translation>
    </message>
    <message>
        <source>New Year was yesterday, %1</source>
        <extracomment>The countdown in words, on 2 January. %1 is the date of New Year.</extracomment>
        <translation>Учора був Новий рік, %1</translation>
    </message>
    <message numerus="yes">
        <source>New Year was %n days ago, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) have passed since 00:00 of 1 January. %1 is that date.</extracomment>
        <translation>
            <numerusform>Новий рік був %n день тому, %1</numerusform>
            <numerusform>Новий рік був %n дні тому, %1</numerusform>
            <numerusform>Новий рік був %n днів тому, %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days to Julian Christmas, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) are left until 00:00 of 7 January, Christmas of the Julian calendar as the Orthodox churches keep it. %1 is that date in the user&apos;s long date format.</extracomment>
        <translation>
            <numerusform>%n день до юліанського Різдва, %1</numerusform>
            <numerusform>%n дні до юліанського Різдва, %1</numerusform>
            <numerusform>%n днів до юліанського Різдва, %1</numerusform>
        </translation>
    </message>
    <message>
        <source>1 day to Julian Christmas, %1</source>
        <extracomment>The countdown in words: one day is left until 00:00 of 7 January. %1 is that date.</extracomment>
        <translation>1 день до юліанського Різдва, %1</translation>
    </message>
    <message>
        <source>Julian Christmas is tomorrow, %1</source>
        <extracomment>The countdown in words, on 6 January. %1 is the date of Julian Christmas.</extracomment>
        <translation>Завтра юліанське Різдво, %1</translation>
    </message>
    <message>
        <source>Julian Christmas is today, %1</source>
        <extracomment>The countdown in words, on 7 January. %1 is today&apos;s date.</extracomment>
        <translation>Сьогодні юліанське Різдво, %1</translation>
    </message>
    <message>
        <source>Julian Christmas was yesterday, %1</source>
        <extracomment>The countdown in words, on 8 January. %1 is the date of Julian Christmas.</extracomment>
        <translation>Учора було юліанське Різдво, %1</translation>
    </message>
    <message numerus="yes">
        <source>Julian Christmas was %n days ago, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) have passed since 00:00 of 7 January. %1 is that date.</extracomment>
        <translation>
            <numerusform>Юліанське Різдво було %n день тому, %1</numerusform>
            <numerusform>Юліанське Різдво було %n дні тому, %1</numerusform>
            <numerusform>Юліанське Різдво було %n днів тому, %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>File</name>
    <message>
        <source>the autostart entry has no place: neither XDG_CONFIG_HOME nor HOME is a full path</source>
        <translation>запису автозапуску ніде зберігатися: ні XDG_CONFIG_HOME, ні HOME не є повним шляхом</translation>
    </message>
    <message>
        <source>%1 is not written: the program&apos;s path cannot stand in an entry</source>
        <extracomment>%1 is the autostart entry&apos;s file.</extracomment>
        <translation>Не вдається записати %1: шлях до програми не може стояти в записі</translation>
    </message>
    <message>
        <source>%1 cannot be made: %2</source>
        <extracomment>%1 is a folder, %2 the system&apos;s cause.</extracomment>
        <translation>Не вдається створити %1: %2</translation>
    </message>
    <message>
        <source>%1 is not written: %2</source>
        <extracomment>%1 is a file, %2 the cause, such as &quot;it is read-only&quot;.</extracomment>
        <translation>Не вдається записати %1: %2</translation>
    </message>
    <message>
        <source>%1 is not removed: %2</source>
        <extracomment>%1 is the autostart entry&apos;s file, %2 the system&apos;s cause.</extracomment>
        <translation>Не вдається вилучити %1: %2</translation>
    </message>
    <message>
        <source>%1 cannot be kept: %2 is not a folder</source>
        <extracomment>%1 is a file, %2 a folder on its path that is something else, such as a file.</extracomment>
        <translation>Не вдається зберегти %1: %2 не є текою</translation>
    </message>
    <message>
        <source>it is a named pipe</source>
        <translation>це іменований канал</translation>
    </message>
    <message>
        <source>it is a socket</source>
        <translation>це сокет</translation>
    </message>
    <message>
        <source>it is a character device</source>
        <translation>це символьний пристрій</translation>
    </message>
    <message>
        <source>it is a block device</source>
        <translation>це блоковий пристрій</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>це тека</translation>
    </message>
    <message>
        <source>it is a symbolic link</source>
        <translation>це символічне посилання</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>це не звичайний файл</translation>
    </message>
    <message>
        <source>it is larger than %1 KiB</source>
        <extracomment>%1 is a number of kibibytes (1024 bytes).</extracomment>
        <translation>він більший за %1&#xa0;КіБ</translation>
    </message>
    <message>
        <source>its symbolic links lead nowhere</source>
        <translation>його символічні посилання нікуди не ведуть</translation>
    </message>
    <message>
        <source>it is read-only</source>
        <translation>він доступний лише для читання</translation>
    </message>
    <message>
        <source>%1 is not read, and is left as it is: %2</source>
        <extracomment>%1 is the settings file, %2 the cause, such as &quot;it is a folder&quot;. Said at start and again at close, when the settings could not be kept.</extracomment>
        <translation>%1 не прочитано, і його залишено як є: %2</translation>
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
        <translation>Різдвяна прикраса</translation>
    </message>
    <message>
        <source>A snowy night-and-day city on the desktop that counts the days to Christmas</source>
        <extracomment>The launcher&apos;s tooltip in the desktop&apos;s menu of applications.</extracomment>
        <translation>Засніжене місто вдень і вночі на робочому столі, що відлічує дні до Різдва</translation>
    </message>
    <message>
        <source>Christmas;snow;countdown;ornament;winter;</source>
        <extracomment>Words a desktop&apos;s search finds the launcher by, besides its name: translated as a whole list, each word followed by a semicolon (the English words may stay beside your own).</extracomment>
        <translation>Різдво;сніг;зворотний відлік;прикраса;зима;</translation>
    </message>
    <message>
        <source>A Christmas ornament that floats on the desktop</source>
        <extracomment>The one line a software centre shows under the program&apos;s name.</extracomment>
        <translation>Різдвяна прикраса, що ширяє над робочим столом</translation>
    </message>
    <message>
        <source>Frostlume is a small window without a frame that floats on the desktop: a city under an endless day and night, with a rising and setting sun, a moon, clouds, stars and three layers of snow whose density drifts between a blizzard and a clear sky. A badge counts the days to Christmas, New Year or Julian Christmas.</source>
        <extracomment>The first paragraph of the program&apos;s description in a software centre.</extracomment>
        <translation>Frostlume — це маленьке вікно без рамки, що ширяє над робочим столом: місто під нескінченними днем і ніччю, із сонцем, що сходить і заходить, місяцем, хмарами, зорями та трьома шарами снігу, густина якого змінюється від хуртовини до ясного неба. Значок відлічує дні до Різдва, Нового року або Різдва за юліанським календарем.</translation>
    </message>
    <message>
        <source>Drag it anywhere with the mouse. Its right-click menu sets the speed of the animation, the countdown, the snow, ten levels of transparency, whether it stays above other windows and whether it starts when you log in.</source>
        <extracomment>The second paragraph of the program&apos;s description in a software centre: what its right-click menu offers.</extracomment>
        <translation>Перетягніть його мишею будь-куди. Його меню правої кнопки миші задає швидкість анімації, зворотний відлік, сніг, десять рівнів прозорості, а також те, чи залишається воно поверх інших вікон і чи запускається під час входу в систему.</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>&amp;More Christmas stuff...</source>
        <extracomment>Opens the program&apos;s home page, or its About window.</extracomment>
        <translation>&amp;Більше різдвяного...</translation>
    </message>
    <message>
        <source>&amp;Slow</source>
        <extracomment>A speed of the animation.</extracomment>
        <translation>&amp;Повільно</translation>
    </message>
    <message>
        <source>&amp;Normal</source>
        <extracomment>A speed of the animation.</extracomment>
        <translation>&amp;Звичайно</translation>
    </message>
    <message>
        <source>&amp;Fast</source>
        <extracomment>A speed of the animation.</extracomment>
        <translation>&amp;Швидко</translation>
    </message>
    <message>
        <source>&amp;Quickly</source>
        <extracomment>A speed of the animation, the fastest.</extracomment>
        <translation>&amp;Дуже швидко</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <extracomment>Whether the countdown&apos;s badge is shown.</extracomment>
        <translation>&amp;Показувати</translation>
    </message>
    <message>
        <source>&amp;Christmas</source>
        <extracomment>A countdown target, 25 December; shown until the program has dated it.</extracomment>
        <translation>&amp;Різдво</translation>
    </message>
    <message>
        <source>&amp;New Year</source>
        <extracomment>A countdown target, 1 January; shown until the program has dated it.</extracomment>
        <translation>&amp;Новий рік</translation>
    </message>
    <message>
        <source>&amp;Julian</source>
        <extracomment>A countdown target: Christmas of the Julian calendar, 7 January, as the Orthodox churches keep it; shown until the program has dated it.</extracomment>
        <translation>Різдво (&amp;юліанське)</translation>
    </message>
    <message>
        <source>&amp;Snow</source>
        <translation>&amp;Сніг</translation>
    </message>
    <message>
        <source>Always &amp;OnTop</source>
        <extracomment>Keeps the window above all others.</extracomment>
        <translation>Поверх &amp;усіх вікон</translation>
    </message>
    <message>
        <source>Start when I start &amp;Windows</source>
        <extracomment>Windows: whether the program starts when the user logs on to Windows.</extracomment>
        <translation>&amp;Запускати разом із Windows</translation>
    </message>
    <message>
        <source>Start when I &amp;log in</source>
        <extracomment>Linux: whether the program starts when the user logs in to the desktop.</extracomment>
        <translation>&amp;Запускати під час входу в систему</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Вихід</translation>
    </message>
    <message>
        <source>&amp;%1%</source>
        <extracomment>A level of the window&apos;s transparency; %1 is 0, 10, ... 90. The number&apos;s first digit is the entry&apos;s key.</extracomment>
        <translation>&amp;%1&#xa0;%</translation>
    </message>
    <message>
        <source>&amp;Speed of animation</source>
        <translation>&amp;Швидкість анімації</translation>
    </message>
    <message>
        <source>&amp;Countdown</source>
        <extracomment>The submenu of the badge that counts the days to a holiday.</extracomment>
        <translation>&amp;Зворотний відлік</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Параметри</translation>
    </message>
    <message>
        <source>&amp;Transparent</source>
        <extracomment>The submenu of the window&apos;s transparency levels.</extracomment>
        <translation>&amp;Прозорість</translation>
    </message>
    <message>
        <source>&amp;Christmas - %1</source>
        <extracomment>The countdown target 25 December with its date in the user&apos;s long date format.</extracomment>
        <translation>&amp;Різдво - %1</translation>
    </message>
    <message>
        <source>&amp;New Year - %1</source>
        <extracomment>The countdown target 1 January with its date in the user&apos;s long date format.</extracomment>
        <translation>&amp;Новий рік - %1</translation>
    </message>
    <message>
        <source>&amp;Julian Christmas - %1</source>
        <extracomment>The countdown target 7 January, Christmas of the Julian calendar as the Orthodox churches keep it, with its date in the user&apos;s long date format.</extracomment>
        <translation>Різдво (&amp;юліанське) - %1</translation>
    </message>
    <message>
        <source>Follow the &amp;real sun</source>
        <extracomment>In the speed submenu: day and night follow the real sun at the user&apos;s place instead of running round at the chosen speed.</extracomment>
        <translation>&amp;Слідувати за справжнім сонцем</translation>
    </message>
</context>
<context>
    <name>Registry</name>
    <message>
        <source>The settings key HKEY_CURRENT_USER\%1 cannot be opened: %2</source>
        <extracomment>%1 is the key&apos;s path under HKEY_CURRENT_USER, %2 the system&apos;s cause.</extracomment>
        <translation>Не вдається відкрити розділ налаштувань HKEY_CURRENT_USER\%1: %2</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Failed to get data for %1</source>
        <extracomment>At start: stored settings that could not be read. %1 lists the values&apos; names (&apos;OnTop&apos;, &apos;TrVal&apos;), which are not translated.</extracomment>
        <translation>Не вдалося прочитати дані для %1</translation>
    </message>
    <message>
        <source>Invalid data type for %1</source>
        <extracomment>At start: stored settings that are not whole numbers. %1 lists the values&apos; names.</extracomment>
        <translation>Неприпустимий тип даних для %1</translation>
    </message>
    <message>
        <source>Failed to set data for %1</source>
        <extracomment>At close: settings that could not be kept. %1 lists the values&apos; names (&apos;OnTop&apos;, &apos;TrVal&apos;) and the autostart entry&apos;s (&apos;Frostlume&apos;), which are not translated; the cause follows on the next lines.</extracomment>
        <translation>Не вдалося записати дані для %1</translation>
    </message>
    <message>
        <source>%1 is not used without the other of &apos;Latitude&apos; and &apos;Longitude&apos;</source>
        <extracomment>At start: the settings hold a Latitude without a Longitude, or the other way round. %1 is the one there (&apos;Latitude&apos; or &apos;Longitude&apos;), which is not translated.</extracomment>
        <translation>%1 не використовується без другого значення з &apos;Latitude&apos; і &apos;Longitude&apos;</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>The display offers no window visual with an alpha channel</source>
        <extracomment>Linux: the X display cannot show the window&apos;s see-through parts.</extracomment>
        <translation>Дисплей не надає візуалу вікна з альфа-каналом</translation>
    </message>
    <message>
        <source>UpdateLayeredWindow error</source>
        <extracomment>A frame could not be put on the screen. UpdateLayeredWindow is the name of the Windows call that puts it; the program goes on.</extracomment>
        <translation>Помилка UpdateLayeredWindow</translation>
    </message>
    <message>
        <source>No!!!!!</source>
        <extracomment>The window could not be given its picture when it was made; the program goes on.</extracomment>
        <translation>Ні!!!!!</translation>
    </message>
</context>
<context>
    <name>Windows</name>
    <message>
        <source>System error %1</source>
        <extracomment>A Windows error the system has no words for; %1 is its number.</extracomment>
        <translation>Системна помилка %1</translation>
    </message>
</context>
</TS>
