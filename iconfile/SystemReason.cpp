// SPDX-License-Identifier: GPL-3.0-or-later
#include "iconfile/SystemReason.h"

#include <cerrno>

// Turns an errno and the attempted action into a phrase for the user. Pairs whose meaning depends
// on the action are settled before the switch, because the switch knows only reading from not
// reading. Whatever an early test does not catch falls through to the shared table, so ENOSPC
// during Overwrite still reads as a full disk. An errno with no case of its own comes out as its
// number.
std::string SystemReason(int error, FileAction action) {
    // Write, CreateInFolder and Overwrite all count as not reading, so in the switch they share
    // the folder wording for ENOENT, EACCES and EPERM.
    const bool reading = action == FileAction::Read;
    // Has to come before the switch, where ENOENT would claim that the folder does not exist.
    if (action == FileAction::CreateInFolder && error == ENOENT)
        return "в этой папке нельзя создавать файлы";
    if (action == FileAction::Overwrite) {
        // The existing file refused here, not its folder; the switch would blame the folder for
        // the same EACCES.
        if (error == EACCES || error == EPERM) return "нет прав на запись в файл";
        // CheckReplaceable and WriteInPlace report this errno themselves for a target that is not
        // a regular file; elsewhere it means an operation the file system lacks.
        if (error == EOPNOTSUPP) return "это не обычный файл";
    }
    switch (error) {
        case ENOENT:
            return reading ? "файл не найден" : "папка не существует";
        case EACCES:
        case EPERM:
            return reading ? "нет прав на чтение файла" : "нет прав на запись в папку";
        case EISDIR:
            return "это папка, а не файл";
        case ENOTDIR:
            return "часть пути не является папкой";
        case ENAMETOOLONG:
            return "слишком длинное имя файла";
        case ELOOP:
            return "символические ссылки в пути образуют петлю";
        case ENOSPC:
        case EDQUOT:
            return "диск заполнен";
        case EFBIG:
            return "файл больше, чем разрешено записывать";
        case EROFS:
            return "файловая система доступна только для чтения";
        case EIO:
            return "ошибка ввода-вывода на диске";
        case EREMOTEIO:
            return "ошибка ввода-вывода на удалённом устройстве";
        case EUCLEAN:  // what ext4 and XFS report for damaged metadata
        case EBADMSG:  // and for a failed checksum
            return "файловая система повреждена";
        case ENOMEDIUM:
            return "в устройстве нет носителя";
        case ENOTCONN:  // a FUSE or network mount whose server is gone
        case EHOSTDOWN:
        case EHOSTUNREACH:
        case ETIMEDOUT:
        case ENOLINK:
        case ECONNABORTED:
            return "сетевая или подключённая файловая система не отвечает";
        case ENOKEY:
        case EKEYEXPIRED:
        case EKEYREVOKED:
        case EKEYREJECTED:
            return "файл зашифрован, а ключ недоступен";
        case EOVERFLOW:
            return "файл слишком большой";
        case ENODATA:
            return "данные файла недоступны";
        case ENXIO:  // opening a socket, or a device that is not there
        case ENODEV:
            return "это сокет или недоступное устройство, а не файл";
        case ETXTBSY:
        case EBUSY:
            return "файл занят другой программой";
        case EMFILE:
        case ENFILE:
            return "открыто слишком много файлов";
        case ENOMEM:
            return "не хватает памяти";
        case EEXIST:
            return "файл уже существует";
        case EXDEV:
            return "файл нельзя заменить на другой файловой системе";
        case EINVAL:
            return "недопустимое имя файла";
        case EOPNOTSUPP:
        case ENOSYS:
            return "файловая система не поддерживает эту операцию";
        // EWOULDBLOCK has the same value on Linux, so adding it as another label would not
        // compile.
        case EAGAIN:
            return "файл временно недоступен";
        case ESTALE:
            return "сетевой файл больше недоступен";
        case EINTR:
            return "операция прервана";
        default:
            return "системная ошибка " + std::to_string(error);
    }
}
