#pragma once

#include <QList>
#include <QSet>
#include <QtGlobal>

#include <optional>

namespace engine {

// The paging of one list read a page at a time (page 0 first). One page of a list is on its way
// at a time; a refresh (page 0 again) starts a new generation, and a reply of an older one is
// dropped. The rows stay with their owner (a record in a QProperty, edited locally too); this
// says which page to ask for, whether a reply is taken, and merges it in, each id once (a row the
// server moved a page down would show twice otherwise). The list ends at the server's "total"
// when the replies give one, else at a page shorter than a whole one (or, for a server whose pages
// may come short before the last, only at an empty one); an empty page ends it too.
//
//     const auto asked = list.refresh();
//     const auto ending = engine::finalStep([&] { list.settle(asked); });
//     ... the request ...
//     if (list.take(asked, held, arrived, total)) field = held;
class PageTurns {
public:
    // A page asked for, of the generation it belongs to.
    struct Ask {
        int page = 0;
        quint64 generation = 0;
    };

    // Where a list without the server's "total" ends.
    enum class EndWithoutTotal { ShortPage, EmptyPage };

    explicit PageTurns(int pageSize, EndWithoutTotal end = EndWithoutTotal::ShortPage)
        : m_pageSize(pageSize)
        , m_end(end) {}

    // Page 0 again: a new generation, which may start while a page of the older one is on its way.
    Ask refresh() {
        m_pending = true;
        return Ask{0, ++m_generation};
    }
    // A further page: `page`, or the one after those in (none once the list ended); none while a
    // page of this generation is on its way.
    std::optional<Ask> further(std::optional<int> page = std::nullopt) {
        if (m_pending || (!page && m_atEnd))
            return std::nullopt;
        m_pending = true;
        return Ask{page.value_or(m_pagesLoaded), m_generation};
    }
    // However the page of `asked` ended: another page may be asked for (one of an older
    // generation changes nothing).
    void settle(const Ask& asked) {
        if (asked.generation == m_generation)
            m_pending = false;
    }
    // The reply of `asked` is to be taken: it is of this generation and page 0 or the next page.
    bool accepts(const Ask& asked) const {
        return isCurrent(asked) && (asked.page == 0 || asked.page == m_pagesLoaded);
    }
    // `asked` is of this generation: what it brings (a failure too) is about the list shown now.
    bool isCurrent(const Ask& asked) const { return asked.generation == m_generation; }

    int pagesLoaded() const { return m_pagesLoaded; }
    std::optional<qint64> total() const { return m_total; }
    // No page is left to ask for.
    bool atEnd() const { return m_atEnd; }
    // A page of this generation is on its way.
    bool pending() const { return m_pending; }

protected:
    // The page of `asked` came in with `arrived` rows, the list holding `held` rows now.
    void turned(const Ask& asked, qsizetype arrived, qsizetype held, std::optional<qint64> total) {
        if (asked.page == 0 || !m_total)
            m_total = total;
        m_pagesLoaded = asked.page + 1;
        const bool shortPage = m_end == EndWithoutTotal::ShortPage && arrived < m_pageSize;
        m_atEnd = arrived == 0 || (m_total ? held >= *m_total : shortPage);
    }

private:
    int m_pageSize;
    EndWithoutTotal m_end;
    quint64 m_generation = 0;
    bool m_pending = false;
    int m_pagesLoaded = 0;
    std::optional<qint64> m_total;
    bool m_atEnd = false;
};

// The page turns of a list of rows, which may carry an optional integer `id`.
template <class Row> class PagedList : public PageTurns {
public:
    using PageTurns::PageTurns;

    // Takes in the rows that came for `asked`: false, and nothing changes, for a reply of an older
    // generation or of a page that is not the next one. Page 0 replaces `held`; a later page
    // appends the rows whose id `held` does not hold yet. `total` is the server's count, when it
    // says; the first page's stands.
    bool take(const Ask& asked, QList<Row>& held, const QList<Row>& arrived, std::optional<qint64> total) {
        if (!accepts(asked))
            return false;
        if (asked.page == 0)
            held = arrived;
        else
            appendNew(held, arrived);
        turned(asked, arrived.size(), held.size(), total);
        return true;
    }

private:
    static void appendNew(QList<Row>& held, const QList<Row>& arrived) {
        // Rows that carry no id cannot be told apart: each page is appended as it came.
        if constexpr (!requires(const Row& row) { row.id; }) {
            held.append(arrived);
            return;
        } else {
            appendById(held, arrived);
        }
    }
    static void appendById(QList<Row>& held, const QList<Row>& arrived) {
        QSet<qint64> ids;
        for (const Row& row : held)
            if (row.id)
                ids.insert(*row.id);
        for (const Row& row : arrived) {
            if (row.id && ids.contains(*row.id))
                continue;
            if (row.id)
                ids.insert(*row.id);
            held.append(row);
        }
    }
};

} // namespace engine
