// Runs every browser test, one suite after another (each starts its own server and Chromium).
import './console.test.mjs';
import './phone.test.mjs';
import './routes.test.mjs';
import './app.test.mjs';
import './widths.test.mjs';
