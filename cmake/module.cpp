// The module library is the plug-in's static core linked whole; this file only gives the
// target a source of its own.
