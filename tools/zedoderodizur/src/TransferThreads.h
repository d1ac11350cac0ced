// The workers of the code, image and memory commands. Each receives the
// job that the dispatcher made, frees it first and reports through posted
// status codes.
#pragma once

#include "TransferJob.h"
#include "win32/types.h"

// Checks the panel against the job's firmware family, then sends the file.
DWORD FileDownloadThread(TransferJob* job);
// Sends the file without checking the panel.
DWORD FileSetDownloadThread(TransferJob* job);
// Raw bank memory into the job's file; the size from -size or asked.
DWORD MemoryUploadThread(TransferJob* job);
// The project image (command 11) or the whole project memory (24).
DWORD ImageUploadThread(TransferJob* job);
// Option byte n: makes memory n - 1 active; 0: formats the active memory.
DWORD MemoryManagementThread(TransferJob* job);
