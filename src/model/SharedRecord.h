#pragma once

#include <QExplicitlySharedDataPointer>
#include <QSharedData>

#include <utility>

// A record of optional fields kept in one block that copies share and that exists only once a field holds
// a value: an entry that leaves them all empty pays one pointer for all of them. Reading through -> or *
// sees an empty record when there is no block; edit() and set() are the ways to write. The record says
// when it is empty through isEmpty().
//
// Two handles are equal when their contents are: no block equals a block whose fields are all empty.
template <typename Record> class SharedRecord
{
public:
    SharedRecord() noexcept = default;
    // Keeps no block for an empty record.
    SharedRecord(Record record)
    {
        if (!record.isEmpty())
            m_block = new Block(std::move(record));
    }

    const Record &operator*() const noexcept { return m_block ? m_block->record : empty(); }
    const Record *operator->() const noexcept { return &**this; }

    // The record to write into; makes this entry's own block when there is none or when it is shared.
    Record &edit()
    {
        if (!m_block)
            m_block = new Block;
        else
            m_block.detach();
        return m_block->record;
    }

    // Writes one field; writing "none" where there is no block makes none.
    template <typename Field, typename Value> void set(Field Record::*field, Value &&value)
    {
        Field written(std::forward<Value>(value));
        if (!written.has_value() && !m_block)
            return;
        edit().*field = std::move(written);
    }

    // Whether a block is held (for measuring; the contents say the same through isEmpty()).
    bool hasBlock() const noexcept { return bool(m_block); }
    // Whether two handles hold the very same block.
    bool sharesBlockWith(const SharedRecord &other) const noexcept { return m_block == other.m_block; }

    friend bool operator==(const SharedRecord &a, const SharedRecord &b) { return a.m_block == b.m_block || *a == *b; }

private:
    struct Block : QSharedData
    {
        Block() = default;
        explicit Block(Record &&r)
            : record(std::move(r))
        { }
        Record record;
    };

    static const Record &empty() noexcept
    {
        static const Record none;
        return none;
    }

    QExplicitlySharedDataPointer<Block> m_block;

    template <typename> friend class SharedRecordSource;
};

// Hands copies of one record to many entries, their references to the block counted a batch at a time:
// a copy then costs no atomic operation. The references not handed out are given back with the source.
template <typename Record> class SharedRecordSource
{
public:
    explicit SharedRecordSource(SharedRecord<Record> record) noexcept
        : m_record(std::move(record))
    {
    }
    SharedRecordSource(SharedRecordSource &&other) noexcept
        : m_record(std::move(other.m_record))
        , m_counted(std::exchange(other.m_counted, 0))
    {
    }
    SharedRecordSource &operator=(SharedRecordSource &&other) noexcept
    {
        std::swap(m_record, other.m_record);
        std::swap(m_counted, other.m_counted);
        return *this;
    }
    ~SharedRecordSource()
    {
        if (m_counted > 0)
            m_record.m_block->ref.fetchAndSubRelease(m_counted);
    }

    const SharedRecord<Record> &record() const noexcept { return m_record; }

    SharedRecord<Record> copy()
    {
        using Block = typename SharedRecord<Record>::Block;
        Block *const block = m_record.m_block.data();
        if (!block)
            return {};
        if (m_counted == 0) {
            block->ref.fetchAndAddRelaxed(batch);
            m_counted = batch;
        }
        --m_counted;
        SharedRecord<Record> copy;
        copy.m_block = QExplicitlySharedDataPointer<Block>(block, QAdoptSharedDataTag{});
        return copy;
    }

private:
    static constexpr int batch = 1024;

    SharedRecord<Record> m_record;
    int m_counted = 0;
};
