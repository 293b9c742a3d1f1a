#pragma once

// Connects the views and pages of the areas that open one another (the catalogue cards, the home,
// the search, the see-all and notification pages, the shared kit) once they all exist. Run once
// where the app sets up, next to the route table; running it again changes nothing.
void installAppWiring();
