#include "flight/GizmoSphere.h"
