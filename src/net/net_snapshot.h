// The host's snapshot of the world: every building, unit, air unit and unsent bullet as records
// (battlefield/net_records.h), and on the client the records carried out and what the snapshot
// no longer names destroyed.
//
// A world too large for one message goes in parts. Behind the snapshot header (bit 67) each part
// holds the set number (16 bits, one per snapshot), its part index and the set's part count (8
// bits each), then its records: its own header counts of buildings, units, air units and bullets,
// at most 511, 4095, 63 and 511, in that order on the stream. The client carries out each part
// that parses whole and runs the absence pass only after the last part of a set whose every part
// arrived in order and parsed.
#pragma once

#include <memory>
#include <vector>

#include "app/game_clock.h"

class CNetMessage;

constexpr int kSnapshotSetBits = 16;
constexpr int kSnapshotPartBits = 8;
constexpr int kSnapshotRecordsStart = 67 + kSnapshotSetBits + 2 * kSnapshotPartBits;

// The parts of a snapshot of the world now, with the time and the sender in their headers.
// Every bullet written is counted as sent.
std::vector<std::unique_ptr<CNetMessage>> BuildSnapshot(const CGameTime& time, int sender);
// Builds the snapshot and sends its parts; false when a send failed (the parts behind it are not
// sent).
bool SendSnapshot();
// Carries out one received part; false (with a log line, the world untouched) for a part that
// does not parse or does not continue the set being received.
bool ApplySnapshotPart(CNetMessage& message);
