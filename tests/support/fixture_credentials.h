#pragma once

#include "engine/store/credential_store.h"

#include <QStringList>

#include <memory>

namespace testing {

// Whether this run keeps credentials in the platform keyring: VASK_TEST_CREDENTIALS=keyring, as
// the "_keyring" runs of the suites set them inside tests/support/keyring_session.sh. Otherwise
// the fixtures keep them in memory.
bool keyringRun();

// Selects the process-wide credential store for a fixture, empty: a new in-memory one, or in a
// keyring run the platform keyring (through QtKeychain, as the program does) with `entries` removed
// from it, whatever an earlier test left there. The keyring's store is made once and kept for the
// process, as the program keeps it, so that a write still running when a test ends finds it. A
// keyring run that cannot reach its keyring ends the program: it must never pass in memory.
void selectFixtureCredentials(const QStringList& entries);

// The process-wide store (engine::credentialStore()), shared without owning it.
std::shared_ptr<engine::CredentialStore> processCredentialStore();

} // namespace testing
