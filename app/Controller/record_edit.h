#pragma once

#include <QList>
#include <QProperty>

#include <algorithm>
#include <utility>

// Edits of one list of a record held in an observable field. The record's lists are implicitly
// shared: the copy taken here copies only the list it edits, the others stay shared with the value
// held, so the write finds them equal at once and the readers of the other lists are not told.
// Nothing is written when no item would change.
namespace record_edit {

// Sets `member` to `value` in every item of the list whose id is `id`.
template <class Record, class Item, class Member, class Value>
void setWhereId(QProperty<Record>& field, QList<Item> Record::*list, qint64 id, Member Item::*member,
                const Value& value) {
    const Member wanted(value);
    const QList<Item>& held = field.value().*list;
    if (std::none_of(held.cbegin(), held.cend(),
                     [&](const Item& item) { return item.id == id && !(item.*member == wanted); }))
        return;
    Record edited = field.value();
    for (Item& item : edited.*list)
        if (item.id == id)
            item.*member = wanted;
    field = std::move(edited);
}

// Removes the items of the list whose id is `id`.
template <class Record, class Item>
void removeWhereId(QProperty<Record>& field, QList<Item> Record::*list, qint64 id) {
    const QList<Item>& held = field.value().*list;
    if (std::none_of(held.cbegin(), held.cend(), [id](const Item& item) { return item.id == id; }))
        return;
    Record edited = field.value();
    (edited.*list).removeIf([id](const Item& item) { return item.id == id; });
    field = std::move(edited);
}

} // namespace record_edit
