#pragma once
// Local servers: class objects offered to other processes of the same user.
//
// A class registered with CLSCTX_LOCAL_SERVER listens on a Unix-domain socket
// named by its class identifier in the user's private folder (mode 0700;
// PAVIMO_COM_FOLDER names another one, so that a test and the programs it
// starts keep to themselves). Only peers of the same user are served. A
// client that finds no listener starts the program of the class's
// LocalServer32 key with "-Embedding" and waits for it to listen.

#include <com/objbase.h>

#include <string>

#include "platform_com_export.h"

namespace com {

// The folder of the sockets, made private; empty when it cannot be trusted
// (someone else's, or open to others).
PLATFORM_COM_EXPORT std::string localServerFolder();
// The process behind a proxy of a local server's object; 0 for an object of
// this process.
PLATFORM_COM_EXPORT DWORD localServerProcessId(IUnknown* object);

namespace localserver {
// Starts listening for the class; the caller keeps the object alive until
// the listener stops, and each connection holds a reference of its own. Null when nothing listens (another live server of
// the class already does, or the folder cannot be used): the class is then
// offered inside this process only.
struct Listener;
PLATFORM_COM_EXPORT Listener* listen(REFCLSID clsid, IUnknown* classObject);
void stop(Listener* listener);
// Serves one connection on a connected socket (which it takes) with the
// class object as the object of id 0, as the listener serves what it
// accepts; the connection ends when the peer closes it or breaks a rule.
PLATFORM_COM_EXPORT void serve(int socket, IClassFactory* classObject);
// The class object of a local server, started when it does not run yet;
// REGDB_E_CLASSNOTREG for a class this process itself listens for,
// E_ACCESSDENIED when the socket folder is open to others.
PLATFORM_COM_EXPORT HRESULT getClassObject(REFCLSID clsid, REFIID riid, void** ppv);
// The class object through the class's socket only, whoever listens there
// (a test reaches its own listener so); nothing is started.
PLATFORM_COM_EXPORT HRESULT connectClassObject(REFCLSID clsid, REFIID riid, void** ppv);
}  // namespace localserver

}  // namespace com
