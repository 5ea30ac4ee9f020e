import { createRoot } from 'react-dom/client';
import { App } from '../workbench/App';
import './style.css';

createRoot(document.getElementById('root')!).render(<App />);

// End-to-end tests drive the audio preview from the page; only a WebDriver session gets the handle.
if (navigator.webdriver) void import('../music/audio/page-audio-test').then((module) => module.installAudioTestHook());
