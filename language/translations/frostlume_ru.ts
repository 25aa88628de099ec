<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>About</name>
    <message>
        <source>About Frostlume</source>
        <extracomment>The title of the program&apos;s About window.</extracomment>
        <translation>О программе Frostlume</translation>
    </message>
    <message>
        <source>A desktop ornament for the Christmas season: an endless day and night over a city, with sun, moon, clouds, stars and snow, and a badge that counts the days to Christmas, New Year or Julian Christmas.</source>
        <translation>Украшение рабочего стола к Рождеству: бесконечные день и ночь над городом, с солнцем, луной, облаками, звёздами и снегом, и значок, который отсчитывает дни до Рождества, Нового года или Рождества по юлианскому календарю.</translation>
    </message>
    <message>
        <source>Drag it with any mouse button; the right button opens its menu. With the keyboard focus, the arrow keys move it (with Shift, ten pixels at a time), the menu key or Shift+F10 opens the menu and Escape gives the focus back.</source>
        <translation>Перетаскивайте его любой кнопкой мыши; правая кнопка открывает его меню. Когда у него фокус клавиатуры, клавиши со стрелками перемещают его (с Shift — на десять пикселей за раз), клавиша меню или Shift+F10 открывает меню, а Escape возвращает фокус.</translation>
    </message>
    <message>
        <source>Settings: %1</source>
        <extracomment>%1 is where the settings are kept: a file&apos;s path, or a registry key.</extracomment>
        <translation>Настройки: %1</translation>
    </message>
    <message>
        <source>Licensed under the Apache License, version 2.0. The lettering of its pictures was drawn with the DejaVu fonts (Bitstream Vera licence, DejaVu changes in the public domain).</source>
        <translation>Распространяется по лицензии Apache версии 2.0. Надписи на его изображениях нарисованы шрифтами DejaVu (лицензия Bitstream Vera, изменения DejaVu переданы в общественное достояние).</translation>
    </message>
    <message>
        <source>With &quot;Follow the real sun&quot; in the Speed menu, day and night follow the sun at your time zone&apos;s principal place, or at the Latitude and Longitude of the settings.</source>
        <translation>С пунктом «Следовать за настоящим солнцем» в меню скорости день и ночь следуют за солнцем в главном месте вашего часового пояса или в точке широты и долготы (Latitude, Longitude) из настроек.</translation>
    </message>
</context>
<context>
    <name>Countdown</name>
    <message numerus="yes">
        <source>%n days to Christmas, %1</source>
        <extracomment>The countdown in words, read out for the badge. %n days (2 or more) are left until 00:00 of 25 December; %1 is that date in the user&apos;s long date format, e.g. &quot;Friday, 25 December 2026&quot;.</extracomment>
        <translation>
            <numerusform>%n день до Рождества, %1</numerusform>
            <numerusform>%n дня до Рождества, %1</numerusform>
            <numerusform>%n дней до Рождества, %1</numerusform>
        </translation>
    </message>
    <message>
        <source>1 day to Christmas, %1</source>
        <extracomment>The countdown in words: one day is left until 00:00 of 25 December. %1 is that date.</extracomment>
        <translation>1 день до Рождества, %1</translation>
    </message>
    <message>
        <source>Christmas is tomorrow, %1</source>
        <extracomment>The countdown in words, on 24 December. %1 is the date of Christmas.</extracomment>
        <translation>Завтра Рождество, %1</translation>
    </message>
    <message>
        <source>Christmas is today, %1</source>
        <extracomment>The countdown in words, on 25 December. %1 is today&apos;s date.</extracomment>
        <translation>Сегодня Рождество, %1</translation>
    </message>
    <message>
        <source>Christmas was yesterday, %1</source>
        <extracomment>The countdown in words, on 26 December. %1 is the date of Christmas.</extracomment>
        <translation>Вчера было Рождество, %1</translation>
    </message>
    <message numerus="yes">
        <source>Christmas was %n days ago, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) have passed since 00:00 of 25 December. %1 is that date.</extracomment>
        <translation>
            <numerusform>Рождество было %n день назад, %1</numerusform>
            <numerusform>Рождество было %n дня назад, %1</numerusform>
            <numerusform>Рождество было %n дней назад, %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days to New Year, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) are left until 00:00 of 1 January. %1 is that date in the user&apos;s long date format.</extracomment>
        <translation>
            <numerusform>%n день до Нового года, %1</numerusform>
            <numerusform>%n дня до Нового года, %1</numerusform>
            <numerusform>%n дней до Нового года, %1</numerusform>
        </translation>
    </message>
    <message>
        <source>1 day to New Year, %1</source>
        <extracomment>The countdown in words: one day is left until 00:00 of 1 January. %1 is that date.</extracomment>
        <translation>1 день до Нового года, %1</translation>
    </message>
    <message>
        <source>New Year is tomorrow, %1</source>
        <extracomment>The countdown in words, on 31 December. %1 is the date of New Year.</extracomment>
        <translation>Завтра Новый год, %1</translation>
    </message>
    <message>
        <source>New Year is today, %1</source>
        <extracomment>The countdown in words, on 1 January. %1 is today&apos;s date.</extracomment>
        <translation>Сегодня Новый год, %1</translation>
    </message>
    <message>
        <source>New Year was yesterday, %1</source>
        <extracomment>The countdown in words, on 2 January. %1 is the date of New Year.</extracomment>
        <translation>Вчера был Новый год, %1</translation>
    </message>
    <message numerus="yes">
        <source>New Year was %n days ago, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) have passed since 00:00 of 1 January. %1 is that date.</extracomment>
        <translation>
            <numerusform>Новый год был %n день назад, %1</numerusform>
            <numerusform>Новый год был %n дня назад, %1</numerusform>
            <numerusform>Новый год был %n дней назад, %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days to Julian Christmas, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) are left until 00:00 of 7 January, Christmas of the Julian calendar as the Orthodox churches keep it. %1 is that date in the user&apos;s long date format.</extracomment>
        <translation>
            <numerusform>%n день до юлианского Рождества, %1</numerusform>
            <numerusform>%n дня до юлианского Рождества, %1</numerusform>
            <numerusform>%n дней до юлианского Рождества, %1</numerusform>
        </translation>
    </message>
    <message>
        <source>1 day to Julian Christmas, %1</source>
        <extracomment>The countdown in words: one day is left until 00:00 of 7 January. %1 is that date.</extracomment>
        <translation>1 день до юлианского Рождества, %1</translation>
    </message>
    <message>
        <source>Julian Christmas is tomorrow, %1</source>
        <extracomment>The countdown in words, on 6 January. %1 is the date of Julian Christmas.</extracomment>
        <translation>Завтра юлианское Рождество, %1</translation>
    </message>
    <message>
        <source>Julian Christmas is today, %1</source>
        <extracomment>The countdown in words, on 7 January. %1 is today&apos;s date.</extracomment>
        <translation>Сегодня юлианское Рождество, %1</translation>
    </message>
    <message>
        <source>Julian Christmas was yesterday, %1</source>
        <extracomment>The countdown in words, on 8 January. %1 is the date of Julian Christmas.</extracomment>
        <translation>Вчера было юлианское Рождество, %1</translation>
    </message>
    <message numerus="yes">
        <source>Julian Christmas was %n days ago, %1</source>
        <extracomment>The countdown in words: %n days (2 or more) have passed since 00:00 of 7 January. %1 is that date.</extracomment>
        <translation>
            <numerusform>Юлианское Рождество было %n день назад, %1</numerusform>
            <numerusform>Юлианское Рождество было %n дня назад, %1</numerusform>
            <numerusform>Юлианское Рождество было %n дней назад, %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>File</name>
    <message>
        <source>the autostart entry has no place: neither XDG_CONFIG_HOME nor HOME is a full path</source>
        <translation>записи автозапуска негде находиться: ни XDG_CONFIG_HOME, ни HOME не является полным путём</translation>
    </message>
    <message>
        <source>%1 is not written: the program&apos;s path cannot stand in an entry</source>
        <extracomment>%1 is the autostart entry&apos;s file.</extracomment>
        <translation>Не удаётся записать %1: путь к программе не может стоять в записи</translation>
    </message>
    <message>
        <source>%1 cannot be made: %2</source>
        <extracomment>%1 is a folder, %2 the system&apos;s cause.</extracomment>
        <translation>Не удаётся создать %1: %2</translation>
    </message>
    <message>
        <source>%1 is not written: %2</source>
        <extracomment>%1 is a file, %2 the cause, such as &quot;it is read-only&quot;.</extracomment>
        <translation>Не удаётся записать %1: %2</translation>
    </message>
    <message>
        <source>%1 is not removed: %2</source>
        <extracomment>%1 is the autostart entry&apos;s file, %2 the system&apos;s cause.</extracomment>
        <translation>Не удаётся удалить %1: %2</translation>
    </message>
    <message>
        <source>%1 cannot be kept: %2 is not a folder</source>
        <extracomment>%1 is a file, %2 a folder on its path that is something else, such as a file.</extracomment>
        <translation>Не удаётся сохранить %1: %2 не является папкой</translation>
    </message>
    <message>
        <source>it is a named pipe</source>
        <translation>это именованный канал</translation>
    </message>
    <message>
        <source>it is a socket</source>
        <translation>это сокет</translation>
    </message>
    <message>
        <source>it is a character device</source>
        <translation>это символьное устройство</translation>
    </message>
    <message>
        <source>it is a block device</source>
        <translation>это блочное устройство</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>это папка</translation>
    </message>
    <message>
        <source>it is a symbolic link</source>
        <translation>это символическая ссылка</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>это не обычный файл</translation>
    </message>
    <message>
        <source>it is larger than %1 KiB</source>
        <extracomment>%1 is a number of kibibytes (1024 bytes).</extracomment>
        <translation>он больше %1&#xa0;КиБ</translation>
    </message>
    <message>
        <source>its symbolic links lead nowhere</source>
        <translation>его символические ссылки никуда не ведут</translation>
    </message>
    <message>
        <source>it is read-only</source>
        <translation>он доступен только для чтения</translation>
    </message>
    <message>
        <source>%1 is not read, and is left as it is: %2</source>
        <extracomment>%1 is the settings file, %2 the cause, such as &quot;it is a folder&quot;. Said at start and again at close, when the settings could not be kept.</extracomment>
        <translation>%1 не прочитан и оставлен как есть: %2</translation>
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
        <translation>Рождественское украшение</translation>
    </message>
    <message>
        <source>A snowy night-and-day city on the desktop that counts the days to Christmas</source>
        <extracomment>The launcher&apos;s tooltip in the desktop&apos;s menu of applications.</extracomment>
        <translation>Заснеженный город днём и ночью на рабочем столе, который отсчитывает дни до Рождества</translation>
    </message>
    <message>
        <source>Christmas;snow;countdown;ornament;winter;</source>
        <extracomment>Words a desktop&apos;s search finds the launcher by, besides its name: translated as a whole list, each word followed by a semicolon (the English words may stay beside your own).</extracomment>
        <translation>Рождество;снег;обратный отсчёт;украшение;зима;</translation>
    </message>
    <message>
        <source>A Christmas ornament that floats on the desktop</source>
        <extracomment>The one line a software centre shows under the program&apos;s name.</extracomment>
        <translation>Рождественское украшение, парящее над рабочим столом</translation>
    </message>
    <message>
        <source>Frostlume is a small window without a frame that floats on the desktop: a city under an endless day and night, with a rising and setting sun, a moon, clouds, stars and three layers of snow whose density drifts between a blizzard and a clear sky. A badge counts the days to Christmas, New Year or Julian Christmas.</source>
        <extracomment>The first paragraph of the program&apos;s description in a software centre.</extracomment>
        <translation>Frostlume — это маленькое окно без рамки, парящее над рабочим столом: город под бесконечными днём и ночью, с восходящим и заходящим солнцем, луной, облаками, звёздами и тремя слоями снега, плотность которого меняется от метели до ясного неба. Значок отсчитывает дни до Рождества, Нового года или Рождества по юлианскому календарю.</translation>
    </message>
    <message>
        <source>Drag it anywhere with the mouse. Its right-click menu sets the speed of the animation, the countdown, the snow, ten levels of transparency, whether it stays above other windows and whether it starts when you log in.</source>
        <extracomment>The second paragraph of the program&apos;s description in a software centre: what its right-click menu offers.</extracomment>
        <translation>Перетащите его мышью в любое место. В его меню по правой кнопке мыши задаются скорость анимации, обратный отсчёт, снег, десять уровней прозрачности, а также то, остаётся ли оно поверх других окон и запускается ли при входе в систему.</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>&amp;More Christmas stuff...</source>
        <extracomment>Opens the program&apos;s home page, or its About window.</extracomment>
        <translation>&amp;Больше рождественского...</translation>
    </message>
    <message>
        <source>&amp;Slow</source>
        <extracomment>A speed of the animation.</extracomment>
        <translation>&amp;Медленно</translation>
    </message>
    <message>
        <source>&amp;Normal</source>
        <extracomment>A speed of the animation.</extracomment>
        <translation>&amp;Нормально</translation>
    </message>
    <message>
        <source>&amp;Fast</source>
        <extracomment>A speed of the animation.</extracomment>
        <translation>&amp;Быстро</translation>
    </message>
    <message>
        <source>&amp;Quickly</source>
        <extracomment>A speed of the animation, the fastest.</extracomment>
        <translation>&amp;Очень быстро</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <extracomment>Whether the countdown&apos;s badge is shown.</extracomment>
        <translation>&amp;Показывать</translation>
    </message>
    <message>
        <source>&amp;Christmas</source>
        <extracomment>A countdown target, 25 December; shown until the program has dated it.</extracomment>
        <translation>&amp;Рождество</translation>
    </message>
    <message>
        <source>&amp;New Year</source>
        <extracomment>A countdown target, 1 January; shown until the program has dated it.</extracomment>
        <translation>&amp;Новый год</translation>
    </message>
    <message>
        <source>&amp;Julian</source>
        <extracomment>A countdown target: Christmas of the Julian calendar, 7 January, as the Orthodox churches keep it; shown until the program has dated it.</extracomment>
        <translation>Рождество (&amp;юлианское)</translation>
    </message>
    <message>
        <source>&amp;Snow</source>
        <translation>&amp;Снег</translation>
    </message>
    <message>
        <source>Always &amp;OnTop</source>
        <extracomment>Keeps the window above all others.</extracomment>
        <translation>Поверх &amp;всех окон</translation>
    </message>
    <message>
        <source>Start when I start &amp;Windows</source>
        <extracomment>Windows: whether the program starts when the user logs on to Windows.</extracomment>
        <translation>&amp;Запускать при запуске Windows</translation>
    </message>
    <message>
        <source>Start when I &amp;log in</source>
        <extracomment>Linux: whether the program starts when the user logs in to the desktop.</extracomment>
        <translation>&amp;Запускать при входе в систему</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Выход</translation>
    </message>
    <message>
        <source>&amp;%1%</source>
        <extracomment>A level of the window&apos;s transparency; %1 is 0, 10, ... 90. The number&apos;s first digit is the entry&apos;s key.</extracomment>
        <translation>&amp;%1&#xa0;%</translation>
    </message>
    <message>
        <source>&amp;Speed of animation</source>
        <translation>&amp;Скорость анимации</translation>
    </message>
    <message>
        <source>&amp;Countdown</source>
        <extracomment>The submenu of the badge that counts the days to a holiday.</extracomment>
        <translation>&amp;Обратный отсчёт</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Параметры</translation>
    </message>
    <message>
        <source>&amp;Transparent</source>
        <extracomment>The submenu of the window&apos;s transparency levels.</extracomment>
        <translation>&amp;Прозрачность</translation>
    </message>
    <message>
        <source>&amp;Christmas - %1</source>
        <extracomment>The countdown target 25 December with its date in the user&apos;s long date format.</extracomment>
        <translation>&amp;Рождество - %1</translation>
    </message>
    <message>
        <source>&amp;New Year - %1</source>
        <extracomment>The countdown target 1 January with its date in the user&apos;s long date format.</extracomment>
        <translation>&amp;Новый год - %1</translation>
    </message>
    <message>
        <source>&amp;Julian Christmas - %1</source>
        <extracomment>The countdown target 7 January, Christmas of the Julian calendar as the Orthodox churches keep it, with its date in the user&apos;s long date format.</extracomment>
        <translation>Рождество (&amp;юлианское) - %1</translation>
    </message>
    <message>
        <source>Follow the &amp;real sun</source>
        <extracomment>In the speed submenu: day and night follow the real sun at the user&apos;s place instead of running round at the chosen speed.</extracomment>
        <translation>&amp;Следовать за настоящим солнцем</translation>
    </message>
</context>
<context>
    <name>Registry</name>
    <message>
        <source>The settings key HKEY_CURRENT_USER\%1 cannot be opened: %2</source>
        <extracomment>%1 is the key&apos;s path under HKEY_CURRENT_USER, %2 the system&apos;s cause.</extracomment>
        <translation>Не удаётся открыть раздел настроек HKEY_CURRENT_USER\%1: %2</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Failed to get data for %1</source>
        <extracomment>At start: stored settings that could not be read. %1 lists the values&apos; names (&apos;OnTop&apos;, &apos;TrVal&apos;), which are not translated.</extracomment>
        <translation>Не удалось прочитать данные для %1</translation>
    </message>
    <message>
        <source>Invalid data type for %1</source>
        <extracomment>At start: stored settings that are not whole numbers. %1 lists the values&apos; names.</extracomment>
        <translation>Недопустимый тип данных для %1</translation>
    </message>
    <message>
        <source>Failed to set data for %1</source>
        <extracomment>At close: settings that could not be kept. %1 lists the values&apos; names (&apos;OnTop&apos;, &apos;TrVal&apos;) and the autostart entry&apos;s (&apos;Frostlume&apos;), which are not translated; the cause follows on the next lines.</extracomment>
        <translation>Не удалось записать данные для %1</translation>
    </message>
    <message>
        <source>%1 is not used without the other of &apos;Latitude&apos; and &apos;Longitude&apos;</source>
        <extracomment>At start: the settings hold a Latitude without a Longitude, or the other way round. %1 is the one there (&apos;Latitude&apos; or &apos;Longitude&apos;), which is not translated.</extracomment>
        <translation>%1 не используется без второго значения из &apos;Latitude&apos; и &apos;Longitude&apos;</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>The display offers no window visual with an alpha channel</source>
        <extracomment>Linux: the X display cannot show the window&apos;s see-through parts.</extracomment>
        <translation>Дисплей не предоставляет визуал окна с альфа-каналом</translation>
    </message>
    <message>
        <source>UpdateLayeredWindow error</source>
        <extracomment>A frame could not be put on the screen. UpdateLayeredWindow is the name of the Windows call that puts it; the program goes on.</extracomment>
        <translation>Ошибка UpdateLayeredWindow</translation>
    </message>
    <message>
        <source>No!!!!!</source>
        <extracomment>The window could not be given its picture when it was made; the program goes on.</extracomment>
        <translation>Нет!!!!!</translation>
    </message>
</context>
<context>
    <name>Windows</name>
    <message>
        <source>System error %1</source>
        <extracomment>A Windows error the system has no words for; %1 is its number.</extracomment>
        <translation>Системная ошибка %1</translation>
    </message>
</context>
</TS>
