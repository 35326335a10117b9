/*
 * Builds the single text shown for a store notice through a switch on its kind. Server cases name
 * the server's displayName; file cases name the path with the platform's separators. Details such
 * as salvage counts, the pending reason and the last error are read from the store at call time,
 * so the text matches the store's state when it is asked for.
 */
#include "sheetnoticetext.h"

#include <QDir>

QString SheetNoticeText::of(SheetStore::Notice kind, const SheetStore &store, const QString &path)
{
    const QString file = QDir::toNativeSeparators(path);
    // Appended to Unavailable and to the file branches of NewerVersion and ReadOnly; the server
    // branches say in their own words that results are held in memory.
    const QString memoryOnly =
        QStringLiteral("本次运行的计算结果只记在内存中，关闭程序后不再保留。");
    QString text;
    switch (kind) {
    case SheetStore::Notice::MovedAside:
        text = QStringLiteral("计算书文件已损坏，已另存为 %1，并新建了计算书。").arg(file);
        // Added only when something was read out; for example salvagedCount 3 and salvagedRowCount
        // 12 fill %1 and %2 with 3 and 12.
        if (store.salvagedCount() > 0)
            text += QStringLiteral("从损坏的文件中读出的 %1 项计算（%2 行）已移入新的计算书。")
                        .arg(store.salvagedCount())
                        .arg(store.salvagedRowCount());
        if (store.salvageMayShowDeleted())
            text += QStringLiteral("损坏的文件中已删除行的记录无法完整读出，"
                                   "已删除的行可能重新出现，请检查。");
        break;
    case SheetStore::Notice::NewerVersion:
        // Because + binds tighter than ?:, memoryOnly is joined only to the file branch, not to
        // the server one.
        text = store.isServer()
                   ? QStringLiteral("计算书服务器 %1 上的表由较新版本的程序建立，本程序不会改动它；"
                                    "计算结果暂存在内存中。")
                         .arg(store.server().displayName())
                   : QStringLiteral("计算书文件 %1 由较新版本的程序建立，本程序不会改动它。")
                             .arg(file) +
                         memoryOnly;
        break;
    case SheetStore::Notice::Unavailable:
        text = QStringLiteral("无法打开或建立计算书文件 %1。").arg(file) + memoryOnly;
        break;
    case SheetStore::Notice::WriteFailed:
        // The two-argument arg fills %1 and %2 in one pass, so a % sign inside the path, server
        // name or pending reason is not read as a placeholder.
        text = QStringLiteral("暂时无法写入%1：%2\n"
                              "刚才的计算结果暂存在内存中，能写入时按顺序补写；"
                              "标题栏的“计算书”显示等待写入的项数。计算不受影响。")
                   .arg(store.isServer()
                            ? QStringLiteral("计算书服务器 ") + store.server().displayName()
                            : QStringLiteral("计算书文件 ") + file,
                        store.pendingReason());
        break;
    case SheetStore::Notice::ReadOnly:
        text =
            store.isServer()
                ? QStringLiteral("计算书服务器 %1 上，你的用户只能查看和导出计算书，不能修改。"
                                 "新的计算结果暂存在内存中。")
                      .arg(store.server().displayName())
                : QStringLiteral("计算书文件 %1 所在的文件夹不能写入，计算书只能查看。").arg(file) +
                      memoryOnly;
        break;
    case SheetStore::Notice::CarriedIn:
        // The store's carriedIn text follows on its own line after the shared-file sentence.
        text = QStringLiteral("两个程序现在共用一个计算书 %1。\n").arg(file) +
               store.carriedIn().text();
        break;
    case SheetStore::Notice::ServerUnreachable:
        text = QStringLiteral("暂时无法使用计算书服务器 %1：%2\n"
                              "计算结果暂存在内存中，服务器恢复后按顺序补写；"
                              "标题栏的“计算书”显示等待写入的项数。计算不受影响。")
                   .arg(store.server().displayName(), store.lastError());
        break;
    }
    // A kind that no case handles returns an empty text.
    return text;
}
