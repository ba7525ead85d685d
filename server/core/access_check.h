#pragma once
// The access check: where a connection's account meets a command's needs.
//
// A connection authenticates once, with the name and password of its first ordinary
// request (exact match of both in the user list); later requests run with the
// privileges it copied then, whatever names they carry. A failed look-up leaves the
// connection unauthenticated, so its next request is looked up again.
//
// Session commands never authenticate: they are granted only on a connection that
// authenticated with an earlier request and became an online session connection.
//
// Then: a command created granted needs nothing more; a User is refused a command for
// Administrators only; an Administrator, or a command that applies device rights itself,
// is granted; otherwise every device the command names must carry every right bit the
// command needs (a command that names none is refused).

namespace silta {

class CSiltaClient;
class CSiltaSCommand;
class CSiltaUserList;

class CSiltaFireWall {
public:
    // Sets the command's granted flag and returns it; without a user list nothing is
    // granted. Runs under the command lock.
    static bool Check(const CSiltaUserList* users, CSiltaClient& connection,
                      CSiltaSCommand& command);
};

}  // namespace silta
