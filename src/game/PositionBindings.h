#pragma once
// The script functions that place 3D drawing: they change the model-view
// matrix for the models drawn next.

#include "src/script/ScriptCall.h"

// setCurrentPosition(x, y, z): drawing happens at that world position
int scriptSetCurrentPosition(ScriptCall& call);
// move3DPosition(x, y, z): moves the drawing position by (x, y, z)
int scriptMove3DPosition(ScriptCall& call);
// rotatePosition(ax, ay, az): turns it by ax degrees about x, then ay about y, then az about z
int scriptRotatePosition(ScriptCall& call);
