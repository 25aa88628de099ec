// Loaded only by the end-to-end tests' GNOME Shell before 45 (43 on Debian 12), which takes an
// extension as a script with an init function: unsafe mode opens org.gnome.Shell.Eval,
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
