import { createRoot } from 'react-dom/client';
import { offerAudioTestHook } from '../music/audio/page-audio-test-loader';
import { App } from '../workbench/App';
import './style.css';

createRoot(document.getElementById('root')!).render(<App />);

// End-to-end tests drive the audio preview from the page; only a WebDriver session gets the
// handle, loaded when a test asks for it.
offerAudioTestHook();
