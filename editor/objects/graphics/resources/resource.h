// Resource ids of the vector page objects.
#pragma once

#define IDS_GROUPED_OBJECTS 10191
#define IDS_VECTOR_LIMIT 10208
#define IDS_KIND_OVAL 33029
#define IDS_KIND_GROUP 33104
