// The field sheets through the page view.
