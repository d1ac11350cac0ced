/*
 * Gives the virtual destructor of commands its one out-of-line definition.
 */
#include "mvc/MvcCommand.h"

MvcCommand::~MvcCommand() = default;
