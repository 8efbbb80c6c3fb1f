// Stands for the platform header that the planted include names.
#pragma once
