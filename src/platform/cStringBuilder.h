#pragma once

#include <QString>

#include <cstdint>

// Builds a long text piece by piece: the buffer is longer than the content and grows by whole
// steps of ChunkSize characters, so an append copies only the appended characters. Sizes are
// kept in bytes (two per character) in 32-bit counters and reported in characters.
// Insert/Remove positions count from 0; Find positions from 1.
class cStringBuilder {
public:
    cStringBuilder() = default;

    int Length() const { return LargoBytes / 2; }
    int Capacity() const { return CapacidadBytes / 2; }
    int ChunkSize() const { return BloqueBytes / 2; }
    // A step below 1 raises 5 and leaves the step as it was.
    void ChunkSize(std::int32_t iChunkSize);

    QString toString() const;
    void TheString(const QString& sThis);
    void Clear();
    void AppendNL(const QString& sThis);
    void Append(const QString& sThis);
    void AppendByVal(QString sThis) { Append(sThis); }
    // iIndex from 0 to Length, else 9.
    void Insert(std::int32_t iIndex, const QString& sThis);
    void InsertByVal(std::int32_t iIndex, QString sThis) { Insert(iIndex, sThis); }
    // The range must lie within the content, else 9.
    void Remove(std::int32_t iIndex, std::int32_t lLen);
    // compare 0: exact; 1: without regard to case. 0 when not found within the content.
    std::int32_t Find(const QString& sToFind, std::int32_t lStartIndex = 0, std::int32_t compare = 0) const;
    void HeapMinimize();

private:
    // Capacity in bytes that holds `neededBytes`, raised from `fromBytes` by whole steps.
    std::int32_t grownCapacity(std::int64_t neededBytes, std::int32_t fromBytes) const;
    void setCapacity(std::int32_t bytes);

    QString BufferTexto;
    std::int32_t BloqueBytes = 16384;
    std::int32_t LargoBytes = 0;
    std::int32_t CapacidadBytes = 0;
};
