// A session manager for the end-to-end tests, as small as XSMP allows: it
// listens on ICE, writes its address (the value of SESSION_MANAGER) to the
// file named by its argument, accepts every client, registers it and prints
// "registered" on standard output; a line "die" on standard input sends every
// registered client the session's end ("Die"), and the end of standard input
// ends the manager. Nothing else of a session (saving, restarting,
// properties) is kept.
#include <X11/ICE/ICEconn.h>
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {

// Bounds both the registered clients and the ICE connections in main. Slots in either table are
// nulled when closed but not reused, so each table takes at most eight entries over the whole run.
constexpr int MAX_CLIENTS = 8;

SmsConn clients[MAX_CLIENTS];
int clientCount = 0;

// Saying True whatever the host name lets in a client that brings no authentication data. main
// hands this over twice, for the XSMP protocol and for each ICE listener, since both levels ask.
Bool acceptAnyHost(char* hostName) {
    (void)hostName;
    return True;
}

Status registerClient(SmsConn conn, SmPointer data, char* previousId) {
    (void)data;
    (void)previousId;
    char fallback[] = "tallyday-test-client";
    char* id = SmsGenerateClientID(conn);
    // The reply must carry an ID, so the fixed one stands in when libSM could not generate one.
    Status status = SmsRegisterClientReply(conn, id ? id : fallback);
    free(id);
    if (clientCount < MAX_CLIENTS)
        clients[clientCount++] = conn;
    printf("registered\n");
    // Standard output into a pipe is block buffered; without the flush a test waiting for the line
    // would not see it.
    fflush(stdout);
    return status;
}

// Permission is granted at once and no queue of waiting clients is kept, which leaves interactDone
// nothing to do.
void interactRequest(SmsConn conn, SmPointer data, int dialogType) {
    (void)data;
    (void)dialogType;
    SmsInteract(conn);
}
void interactDone(SmsConn conn, SmPointer data, Bool cancel) {
    (void)conn;
    (void)data;
    (void)cancel;
}
void saveYourselfRequest(SmsConn conn, SmPointer data, int saveType, Bool shutdown,
                         int interactStyle, Bool fast, Bool global) {
    (void)conn, (void)data, (void)saveType, (void)shutdown, (void)interactStyle, (void)fast,
        (void)global;
}
// Phase two starts immediately, without waiting for other clients to finish phase one.
void saveYourselfPhase2Request(SmsConn conn, SmPointer data) {
    SmsSaveYourselfPhase2(conn);
    (void)data;
}
void saveYourselfDone(SmsConn conn, SmPointer data, Bool success) {
    (void)conn, (void)data, (void)success;
}
void closeConnection(SmsConn conn, SmPointer data, int count, char** reasons) {
    (void)data;
    SmFreeReasons(count, reasons);
    // The slot is cleared before SmsCleanUp releases the connection, so a later "die" passes over
    // it instead of using a dead pointer.
    for (int i = 0; i < clientCount; ++i)
        if (clients[i] == conn)
            clients[i] = nullptr;
    SmsCleanUp(conn);
}
// The callback owns both the properties and the array holding them, so each is freed even though
// nothing is stored.
void setProperties(SmsConn conn, SmPointer data, int count, SmProp** props) {
    (void)conn, (void)data;
    for (int i = 0; i < count; ++i)
        SmFreeProperty(props[i]);
    free(props);
}
void deleteProperties(SmsConn conn, SmPointer data, int count, char** names) {
    (void)conn, (void)data;
    for (int i = 0; i < count; ++i)
        free(names[i]);
    free(names);
}
// An empty list is still a reply; without one, a client that asked would go on waiting.
void getProperties(SmsConn conn, SmPointer data) {
    (void)data;
    SmsReturnProperties(conn, 0, nullptr);
}

// libSM calls this for each new client. It installs only the callbacks whose bits are in the mask,
// so a handler added or removed needs both its bit and its assignment changed. The nonzero result
// accepts the client.
Status newClient(SmsConn conn, SmPointer managerData, unsigned long* mask, SmsCallbacks* callbacks,
                 char** failureReason) {
    (void)conn, (void)managerData, (void)failureReason;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s ADDRESS-FILE\n", argv[0]);
        return 2;
    }
    char error[256] = "";
    char vendor[] = "tallyday-test", release[] = "1.0";
    if (!SmsInitialize(vendor, release, newClient, nullptr, acceptAnyHost, sizeof error, error)) {
        fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    int listenCount = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&listenCount, &listeners, sizeof error, error)) {
        fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    for (int i = 0; i < listenCount; ++i)
        IceSetHostBasedAuthProc(listeners[i], acceptAnyHost);
    char* address = IceComposeNetworkIdList(listenCount, listeners);
    FILE* out = fopen(argv[1], "w");
    // fclose is checked too, because buffered text may fail to reach the file only then. The
    // listeners are already open here, so whoever reads the address can connect.
    if (!out || fprintf(out, "%s\n", address) < 0 || fclose(out) != 0) {
        perror(argv[1]);
        return 1;
    }
    free(address);

    IceConn connections[MAX_CLIENTS];
    int connectionCount = 0;
    for (;;) {
        pollfd fds[1 + 16 + MAX_CLIENTS];
        int n = 0;
        fds[n++] = pollfd{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
        for (int i = 0; i < listenCount && i < 16; ++i)
            fds[n++] = pollfd{
                .fd = IceGetListenConnectionNumber(listeners[i]), .events = POLLIN, .revents = 0};
        const int firstConnection = n;
        // Closed connections leave gaps and accepting adds entries after the poll, so this keeps
        // which connection each descriptor belongs to. With two listeners, firstConnection is 3;
        // if connections holds null and B, B goes to polled[0] and fds[3].
        IceConn polled[MAX_CLIENTS];
        for (int i = 0; i < connectionCount; ++i) {
            if (!connections[i])
                continue;
            polled[n - firstConnection] = connections[i];
            fds[n++] =
                pollfd{.fd = IceConnectionNumber(connections[i]), .events = POLLIN, .revents = 0};
        }
        if (poll(fds, n, -1) < 0)
            continue;
        // A hang-up also sets revents; fgets then returns null at end of input and the manager
        // exits with 0.
        if (fds[0].revents) {
            char line[64];
            if (!fgets(line, sizeof line, stdin))
                return 0;
            if (strncmp(line, "die", 3) == 0)
                for (int i = 0; i < clientCount; ++i)
                    if (clients[i])
                        SmsDie(clients[i]);
        }
        for (int i = 1; i < firstConnection; ++i) {
            if (!fds[i].revents)
                continue;
            IceAcceptStatus status;
            // Entry 0 of fds is standard input, so fds[1] belongs to listeners[0]. The ICE
            // handshake is not finished yet; later IceProcessMessages calls carry it on.
            IceConn conn = IceAcceptConnection(listeners[i - 1], &status);
            if (conn && status == IceAcceptSuccess && connectionCount < MAX_CLIENTS)
                connections[connectionCount++] = conn;
        }
        for (int i = firstConnection; i < n; ++i) {
            if (!fds[i].revents)
                continue;
            IceConn conn = polled[i - firstConnection];
            // This call also runs the callbacks above. After an I/O error the connection is closed
            // and its slot nulled, so the next round does not poll it.
            if (IceProcessMessages(conn, nullptr, nullptr) == IceProcessMessagesIOError) {
                IceCloseConnection(conn);
                for (int k = 0; k < connectionCount; ++k)
                    if (connections[k] == conn)
                        connections[k] = nullptr;
            }
        }
    }
}
