// Questions before a destructive step (closing an edited tab, reloading over edits), asked in
// the workbench's own dialog. Tests answer them through the setters.
import { askChoice, askConfirm, askSaveChoice, askText, type AskQuestion, type SaveChoice } from '../../common/ask-dialog';

let asker: (question: string, verb: string) => Promise<boolean> = (question, verb) => askConfirm(question, verb);

/** True when the user chose the question's verb ("Reload", "Delete"); OK when it has none. */
export function askUser(question: string, verb = 'OK'): Promise<boolean> {
  return asker(question, verb);
}

export function setAsker(next: (question: string, verb: string) => Promise<boolean>): void {
  asker = next;
}

let saveAsker: (question: string, title?: string) => Promise<SaveChoice> = askSaveChoice;

/** Save / Don't Save / Cancel before unsaved work would go. */
export function askUserSaveChoice(question: string, title?: string): Promise<SaveChoice> {
  return saveAsker(question, title);
}

export function setSaveAsker(next: (question: string, title?: string) => Promise<SaveChoice>): void {
  saveAsker = next;
}

let choiceAsker: (question: AskQuestion) => Promise<string> = askChoice;

/** A question with buttons of its own; resolves the chosen button's answer. */
export function askUserChoice<Answer extends string>(question: AskQuestion<Answer>): Promise<Answer> {
  return choiceAsker(question) as Promise<Answer>;
}

export function setChoiceAsker(next: (question: AskQuestion) => Promise<string>): void {
  choiceAsker = next;
}

// A line of text from the user (a new name), or null when cancelled.
let textAsker: (question: string, value: string) => Promise<string | null> = (question, value) => askText(question, value, 'Rename');

export function askUserText(question: string, value: string): Promise<string | null> {
  return textAsker(question, value);
}

export function setTextAsker(next: (question: string, value: string) => Promise<string | null>): void {
  textAsker = next;
}
