// Loaded only by the end-to-end tests' GNOME Shell: unsafe mode opens org.gnome.Shell.Eval,
// through which the tests ask the shell which windows it lists and whether its overview shows.
/* exported init */

function init() {
    return {
        enable() {
            global.context.unsafe_mode = true;
        },
        disable() {
            global.context.unsafe_mode = false;
        },
    };
}
