// Page script: added to every window's initialisation script after the window's globals.
// The desktop bridge and the launcher guard go here.
