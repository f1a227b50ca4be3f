// Runs every browser test, one suite after another (each starts its own server and Chromium).
import './console.test.mjs';
import './phone.test.mjs';
import './routes.test.mjs';
import './screens.test.mjs';
import './touch.test.mjs';
import './keys.test.mjs';
import './access.test.mjs';
import './failures.test.mjs';
import './app.test.mjs';
import './early.test.mjs';
