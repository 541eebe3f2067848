// The system's trust store for the exchanges, read ahead on a thread of its own. OpenSSL 3
// takes about 25 ms to read the system's CA bundle; start-up asks for it before it builds its
// window, so that its first exchange finds it read instead of reading it then.
#pragma once

typedef struct x509_store_st X509_STORE;

namespace signin {

// Starts reading libcurl's default CA bundle and folder once per process; later calls do
// nothing.
void start_reading_trust_store();

// The store read by start_reading_trust_store (started here if it was not), once it is read;
// null when no bundle could be read, and then libcurl reads its defaults itself. Shared: the
// caller takes no reference.
X509_STORE* system_trust_store();

}  // namespace signin
