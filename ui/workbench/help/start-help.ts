// Registers the help menu items and the help tab's hook; shows the wizard when unanswered.
import { setWorkspaceHooks } from '../documents/workspace-hooks';
import { registerMenuCommand } from '../shell/menu-commands';
import { GUIDES } from './guides';
import { clearHelp, openGuide, openLanguageHelp } from './help-service';
import { openAbout, showWizardIfUnanswered } from './intro-state';

export function startHelp(): () => void {
  for (const guide of GUIDES) registerMenuCommand(`guide:${guide.title}`, () => openGuide(guide.title));
  registerMenuCommand('languageHelp', () => void openLanguageHelp());
  registerMenuCommand('about', openAbout);
  setWorkspaceHooks({ closeHelp: clearHelp });
  showWizardIfUnanswered();
  return () => {};
}
